// The province lists of units and commanders: every getter that walks them
// answers exactly what its scan over all units answers, and a pass that lets
// a unit come into a province behind the lists' back is stopped.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/landunits.h"
#include "game/fxcodes.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_income.h"
#include "game/rules_itemreq.h"
#include "game/rules_links.h"
#include "game/unitcounts.h"
#include "gamedata/general.h"
#include "tests/support/game/fixturegame.h"

namespace {

enum {
  FX_SUPPLYSIZE = 307,
  FX_INSPIRINGRES = 341,
  FX_TAXCOLLECTOR = 342,
  FX_GEMCOLLECTOR = 343,
  FX_RESOURCES = 407,
  FX_GOLD = 452,
  EXTRAUNITS = 300,
};
constexpr uint64_t BEN_COMMASTER = 0x20000000;

const int32_t FXS[] = {AB_SUPPLYBONUS, FX_SUPPLYSIZE, FX_INSPIRINGRES, FX_TAXCOLLECTOR,
                       FX_GEMCOLLECTOR, FX_RESOURCES, FX_GOLD};
const int32_t OWNERS[] = {-1, 0, FIXA, FIXB, FIXC};
const int32_t KINGDOMS[] = {FIXA, FIXB, FIXC};
// Every province, the scratch and holding provinces, and the places off the map.
std::vector<int32_t> places() {
  std::vector<int32_t> v = {-3, -2, -1, 0, MAXLNR, MAXLNR + 1};
  for (int32_t p = 1; p <= FIXTUREPROVS + 1; p++) v.push_back(p);
  return v;
}

// The fixture game with a few hundred more units of every owner strewn over
// the provinces and off the map, some dead, some with the income abilities,
// some led by the fixture's commanders, and more commanders among them.
void makegame() {
  initgeneral();
  makefixturegame();
  const int32_t where[] = {1, 2, 3, 5, 7, 8, 16, 20, 0, -1, -2, MAXLNR, FIXTUREPROVS + 1};
  for (int32_t i = 0; i < EXTRAUNITS; i++) {
    int32_t u = FIXUNITS + i;
    unitrec &r = unit[u];
    clearunit(u);
    r.owner = static_cast<int16_t>(OWNERS[1 + i % 4]);
    r.mnr = static_cast<int16_t>(i % 3 == 0 ? FIXMONSTERTYPE : FIXTROOPTYPE);
    r.hp = static_cast<int16_t>(i % 7 == 0 ? 0 : 5 + i % 4);
    r.lnr = static_cast<int16_t>(where[i % 13]);
    r.snr = i % 5 == 0 ? com[FIXPROPHETA].snr[0] : i % 5 == 1 ? com[FIXLEADERC].snr[0] : -1;
    r.fxid[0] = static_cast<uint16_t>(FXS[i % 7]);
    r.fxval[0] = static_cast<int16_t>(1 + i % 3);
    if (i % 11 == 0) r.ben = BEN_COMMASTER;
    highestunit = u;
  }
  // Commanders in unit order and out of it, one on a dead body.
  const int32_t bodies[] = {FIXUNITS + 40, FIXUNITS + 2, FIXUNITS + 97, FIXUNITS + 14, FIXUNITS + 3};
  for (int32_t b : bodies) {
    int32_t c = ++highestcom;
    clearcom(c);
    com[c].unr = b;
    com[c].snr[0] = com[FIXLEADERC].snr[0];
    unit[b].cnr = c;
    unit[b].ben |= BEN_COMMASTER;
  }
  unit[FIXUNITS + 14].hp = 0;
}

using values = std::vector<std::pair<std::string, int64_t>>;

void put(values &v, std::string what, int64_t value) { v.emplace_back(std::move(what), value); }

std::string args(std::initializer_list<int32_t> a) {
  std::string s;
  for (int32_t x : a) {
    s += ' ';
    s += std::to_string(x);
  }
  return s;
}

// What every getter over a province's units answers, labelled.
values allvalues() {
  values v;
  for (int32_t l : places()) {
    for (int32_t fx : FXS)
      for (int32_t sum : {0, 1}) {
        for (int32_t o : OWNERS) put(v, "landfxsum" + args({l, o, fx, sum}), landfxsum(l, o, fx, sum));
        for (int32_t k : KINGDOMS)
          put(v, "landfxsumallied" + args({l, k, fx, sum}), landfxsumallied(l, k, fx, sum));
      }
    for (int32_t o : OWNERS) {
      put(v, "countunits" + args({l, o}), countunits(l, o));
      put(v, "sumunitsizes" + args({l, o}), sumunitsizes(l, o));
      put(v, "countcoms" + args({l, o}), countcoms(l, o));
      for (int32_t hidden : {0, 1}) {
        put(v, "mc" + args({l, o, hidden}), mc(-1, l, o, hidden, 0));
        put(v, "mc troops" + args({l, o, hidden}), mc(FIXTROOPTYPE, l, o, hidden, 0));
        put(v, "tmc" + args({l, o, hidden}), tmc(-1, l, o, hidden, 0, FIXB));
      }
      for (int32_t allies : {0, 1}) put(v, "calcsupplyusage" + args({l, o, allies}), calcsupplyusage(l, o, allies));
    }
    if (l >= 0 && l <= MAXLNR) put(v, "ownertroops" + args({l}), ownertroops(l));
  }
  for (int32_t l : places())
    for (int32_t u = firstlandunit(l); u >= 0; u = nextlandunit(l, u)) put(v, "walk" + args({l}), u);
  for (int32_t l : places())
    for (int32_t c = firstlandcom(l); c >= 0; c = nextlandcom(l, c)) put(v, "walkcoms" + args({l}), c);
  for (int32_t c = 0; c <= highestcom; c++) {
    if (com[c].unr < 0) continue;
    int32_t undead = -1, magic = -1;
    put(v, "comunits" + args({c}), comunits(c, &undead, &magic));
    put(v, "comunits undead magic" + args({c}), undead * 1000 + magic);
    put(v, "commasters" + args({c}), commasters(c));
  }
  for (int32_t k : KINGDOMS) {
    put(v, "getkinc" + args({k}), getkinc(k));
    visinc(k);
    for (int32_t g = 0; g < NPATHS; g++) put(v, "gemincome" + args({k, g}), gemincome[g]);
    for (int32_t p = 1; p <= landcount; p++) {
      put(v, "ownsland" + args({k, p}), ownsland(k, p));
      put(v, "controlsland" + args({k, p}), controlsland(k, p));
      put(v, "gr" + args({p, k}), gr(p, k));
      put(v, "supplyusage" + args({p, k}), supplyusage(p, k));
    }
  }
  return v;
}

int32_t nonzero(const values &v, const std::string &prefix) {
  int32_t n = 0;
  for (auto &[what, value] : v) n += what.rfind(prefix, 0) == 0 && value != 0;
  return n;
}

void expectsame(const values &listed, const values &plain) {
  ASSERT_EQ(listed.size(), plain.size());
  for (size_t i = 0; i < plain.size(); i++) {
    EXPECT_EQ(listed[i].first, plain[i].first);
    EXPECT_EQ(listed[i].second, plain[i].second) << plain[i].first;
  }
}

class LandLists : public testing::Test {
 protected:
  void SetUp() override {
    landlistswitch(0);
    comunitscacheswitch(0);
    makegame();
  }
  void TearDown() override { landlistswitch(0); }
};

TEST_F(LandLists, EveryGetterAnswersAsItsPlainScan) {
  values plain = allvalues();
  // The game must give the getters something to find.
  for (const char *what : {"landfxsum", "landfxsumallied", "countcoms", "mc", "tmc", "calcsupplyusage",
                           "comunits", "commasters", "ownertroops", "walkcoms", "ownsland", "gr"})
    EXPECT_GT(nonzero(plain, what), 0) << what;
  landlistswitch(1);
  EXPECT_EQ(landlistson, 1);
  values listed = allvalues();
  landlistswitch(0);
  expectsame(listed, plain);
  expectsame(allvalues(), plain);
}

TEST_F(LandLists, WalksGiveTheLivingUnitsOfTheProvinceInUnitOrder) {
  landlistswitch(1);
  for (int32_t l : places()) {
    std::vector<int32_t> want, got;
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp > 0 && (unit[u].lnr == l || l < 0 || l > MAXLNR)) want.push_back(u);
    for (int32_t u = firstlandunit(l); u >= 0; u = nextlandunit(l, u)) got.push_back(u);
    EXPECT_EQ(got, want) << l;
  }
}

TEST_F(LandLists, UnitsDyingUnderTheListsAreSkipped) {
  landlistswitch(1);
  unit[2].hp = 0;  // in the capital of A
  unit[FIXUNITS + 1].hp = 0;
  unit[com[FIXLEADERC].unr].hp = 0;  // a commander
  values listed = allvalues();
  landlistswitch(0);
  expectsame(listed, allvalues());
}

TEST_F(LandLists, AUnitComingInWhileTheyAreOnStopsTheGame) {
  struct change {
    const char *what;
    void (*make)();
  };
  const change changes[] = {
      {"moved", [] { unit[FIXCINAPROV].lnr = FIXCAPA; }},
      {"created", [] { unit[++highestunit] = unit[3]; }},
      {"revived", [] { unit[FIXDEADA].hp = 5, unit[FIXDEADA].lnr = FIXCAPA; }},
      {"new body", [] { com[FIXSCOUTA].unr = 3; }},
  };
  for (const change &c : changes) {
    makegame();
    landlistswitch(1);
    c.make();
    EXPECT_EXIT(landlistswitch(0), testing::ExitedWithCode(1), "units moved while the province lists were on")
        << c.what;
    makegame();  // the state the lists were built from
    landlistswitch(0);
  }
}

}  // namespace
