// The province lists of units and commanders and the living counts by type:
// current after every entry of the game layer, walks that find what a plain
// scan by unit number finds even while they move, kill and create units,
// and a full comparison that names the unit the lists lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "game/armies.h"
#include "game/commanders.h"
#include "game/files_header.h"
#include "game/files_lists.h"
#include "game/files_records.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/unitcounts.h"
#include "game/unithooks.h"
#include "game/unitfx.h"
#include "game/units.h"
#include "gamedata/general.h"
#include "gamedata/monsters.h"
#include "tests/game/unitfixture.h"
#include "tests/support/game/fixturegame.h"
#include "game/squadunits.h"
#include "game/files_tmpunits.h"
#include <set>

namespace {

enum { EXTRAUNITS = 300, UNIQUETYPE = 6994, FX_UNIQUE = 275 };
constexpr uint64_t BEN_COMMASTER = 0x20000000;

const int32_t TYPES[] = {FIXGODTYPE, FIXTROOPTYPE, FIXLEADERTYPE, FIXMONSTERTYPE, UNIQUETYPE, 1};

// Every province, the scratch and holding provinces, and the places off the map.
std::vector<int32_t> places() {
  std::vector<int32_t> v = {-15, -6, -3, -2, -1, 0, MAXLNR, MAXLNR + 1};
  for (int32_t p = 1; p <= FIXTUREPROVS + 1; p++) v.push_back(p);
  return v;
}

// The fixture game with a few hundred more units of every owner strewn over
// the provinces and off the map, some dead, some led by the fixture's
// commanders, and more commanders among them, all made through the game layer.
void makegame() {
  initgeneral();
  makefixturegame();
  maketype(UNIQUETYPE, "Lone Relic", 20);
  addtypefx(UNIQUETYPE, FX_UNIQUE, 1);
  const int32_t where[] = {1, 2, 3, 5, 7, 8, 16, 20, 0, -1, -2, MAXLNR, FIXTUREPROVS + 1};
  const int32_t owners[] = {0, FIXA, FIXB, FIXC};
  for (int32_t i = 0; i < EXTRAUNITS; i++) {
    int32_t u = FIXUNITS + i;
    clearunit(u);
    unit[u].owner = static_cast<int16_t>(owners[i % 4]);
    setunitmnr(u, i % 3 == 0 ? FIXMONSTERTYPE : FIXTROOPTYPE);
    setunithp(u, i % 7 == 0 ? 0 : 5 + i % 4);
    setunitlnr(u, where[i % 13]);
    setunitsnr(u, i % 5 == 0 ? com[FIXPROPHETA].snr[0] : i % 5 == 1 ? com[FIXLEADERC].snr[0] : -1);
    if (i % 11 == 0) unit[u].ben = BEN_COMMASTER;
    highestunit = u;
  }
  // Commanders in unit order and out of it, one on a dead body.
  const int32_t bodies[] = {FIXUNITS + 40, FIXUNITS + 2, FIXUNITS + 97, FIXUNITS + 14, FIXUNITS + 3};
  for (int32_t b : bodies) {
    int32_t c = ++highestcom;
    clearcom(c);
    com[c].snr[0] = com[FIXLEADERC].snr[0];
    unit[b].cnr = c;
    setcomunr(c, b);
  }
}

bool inprovince(int32_t lnr) { return lnr >= 0 && lnr <= MAXLNR; }

std::vector<int32_t> scanunits(int32_t lnr) {
  std::vector<int32_t> v;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp > 0 && (!inprovince(lnr) || unit[u].lnr == lnr)) v.push_back(u);
  return v;
}

std::vector<int32_t> walkunits(int32_t lnr) {
  std::vector<int32_t> v;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) v.push_back(u);
  return v;
}

std::vector<int32_t> scancoms(int32_t lnr) {
  std::vector<int32_t> v;
  for (int32_t c = 0; c <= highestcom; c++) {
    int32_t u = com[c].unr;
    if (u >= 0 && u < MAXUNITS && unit[u].hp > 0 && (!inprovince(lnr) || unit[u].lnr == lnr)) v.push_back(c);
  }
  return v;
}

std::vector<int32_t> walkcoms(int32_t lnr) {
  std::vector<int32_t> v;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) v.push_back(c);
  return v;
}

int32_t scanliving(int32_t mnr) {
  int32_t n = 0;
  for (int32_t u = 0; u < MAXUNITS; u++) n += unit[u].hp > 0 && unit[u].mnr == mnr;
  return n;
}

// The lists and counts agree with the tables, by the check and by every walk.
void expectcurrent(const std::string &after) {
  checklandlists();
  for (int32_t l : places()) {
    EXPECT_EQ(walkunits(l), scanunits(l)) << after << ", units of " << l;
    EXPECT_EQ(walkcoms(l), scancoms(l)) << after << ", commanders of " << l;
    if (l < -1) {
      std::vector<int32_t> at, scanned;
      offmapunits(l, at);
      for (int32_t u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].lnr == l) scanned.push_back(u);
      EXPECT_EQ(at, scanned) << after << ", units off the map at " << l;
    }
    if (!inprovince(l)) continue;
    for (int32_t u : scanunits(l)) EXPECT_EQ(listedprovince(u), l) << after << ", unit " << u;
  }
  for (int32_t m : TYPES) EXPECT_EQ(livingunits(m), scanliving(m)) << after << ", type " << m;
}

int32_t deadunit() {
  for (int32_t u = FIXUNITS; u <= highestunit; u++)
    if (unit[u].hp <= 0 && unit[u].cnr < 0) return u;
  return -1;
}

class LandLists : public testing::Test {
 protected:
  void SetUp() override {
    makegame();
    unit_hooks = {};
  }
  void TearDown() override { unit_hooks = {}; }
};

TEST_F(LandLists, AGameMadeThroughTheGameLayerIsListed) {
  std::vector<int32_t> capital = walkunits(FIXCAPA);
  capital.resize(7);
  EXPECT_EQ(capital, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6})) << "god, prophet and five soldiers first";
  EXPECT_GT(livingunits(FIXMONSTERTYPE), 50);
  EXPECT_EQ(livingunits(-1), 0);
  EXPECT_EQ(livingunits(MAXMNR + 1), 0);
  expectcurrent("making the game");
}

TEST_F(LandLists, EveryEntryOfTheGameLayerKeepsThemCurrent) {
  struct step {
    const char *what;
    std::function<void()> op;
  };
  const std::vector<step> steps = {
      {"move into a province", [] { setunitlnr(FIXCINAPROV, FIXCAPA); }},
      {"move off the map", [] { setunitlnr(3, -1); }},
      {"move to places off the map", [] { setunitlnr(5, -6), setunitlnr(FIXUNITS + 5, -15), setunitlnr(6, -6); }},
      {"kill off the map", [] { setunithp(5, 0); }},
      {"come back from off the map", [] { setunitlnr(6, FIXCAPA); }},
      {"overwrite a record with one off the map", [] { unit[FIXUNITS + 6] = unit[FIXUNITS + 5], relistunit(FIXUNITS + 6); }},
      {"move to the holding province", [] { setunitlnr(4, MAXLNR); }},
      {"move to the scratch province", [] { setunitlnr(FIXUNITS + 5, 0); }},
      {"move a commander's body", [] { setunitlnr(com[FIXLEADERC].unr, FIXCAPC); }},
      {"kill", [] { setunithp(FIXUNITS + 1, 0); }},
      {"kill below zero", [] { setunithp(10, -4); }},
      {"revive", [] { setunithp(FIXDEADA, 3); }},
      {"revive off the map", [] { setunithp(FIXDEADB, 3); }},
      {"kill a commander's body", [] { setunithp(com[FIXGODB].unr, 0); }},
      {"reshape", [] { setunitmnr(FIXUNITS + 2, FIXLEADERTYPE); }},
      {"reshape the dead", [] { setunitmnr(FIXDEADC, 1); }},
      {"reshape into nothing", [] { setunitmnr(FIXUNITS + 4, -1); }},
      {"give a commander a new body", [] { setcomunr(FIXSCOUTA, FIXUNITS + 6); }},
      {"take a commander's body", [] { setcomunr(FIXGODC, -1); }},
      {"new unit", [] { newunit(FIXTROOPTYPE, FIXA, NU_NORMAL); }},
      {"new units", [] { newunits(FIXTROOPTYPE, FIXB, 4, 9, -1); }},
      {"new temporary units", [] { newunitsx(FIXMONSTERTYPE, 0, 3, FIXCAPB, -1, 5); }},
      {"new temporary units without experience", [] { newunitsx0(FIXMONSTERTYPE, 0, 2, 12, -1); }},
      {"a unique unit", [] { newunits(UNIQUETYPE, FIXA, 1, 2, -1); }},
      {"the unique unit comes back", [] { newunits(UNIQUETYPE, FIXC, 1, 6, -1); }},
      {"kill without death effects", [] { killunit(FIXUNITS + 8); }},
      {"kill through the death rule",
       [] {
         unit_hooks.damage = [](int32_t vic, int64_t, int32_t, int32_t, int32_t) {
           unit[vic].hp = -1;  // as the battle layer writes it
           return 1;
         };
         killunit(FIXUNITS + 9);
         unit_hooks = {};
       }},
      {"a dead slot reused", [] {
         int32_t h = highestunit;
         highestunit = 32000;  // from here on the dead are reused
         EXPECT_LT(newunits(FIXTROOPTYPE, FIXA, 2, 3, -1), h);
         highestunit = h;
       }},
      {"new commander", [] { newcom(FIXLEADERTYPE, FIXB); }},
      {"new commander placed", [] { setunitlnr(com[highestcom].unr, 4); }},
      {"kill a commander", [] { killcom(FIXLEADERC); }},
      {"clear a unit", [] { clearunit(FIXUNITS + 11); }},
      {"clear a commander's body", [] { clearunit(com[FIXPROPHETA].unr); }},
      {"clear a commander", [] { clearcom(FIXGODA); }},
      {"an army", [] { popgang(FIXTROOPTYPE, FIXLEADERTYPE, 5, FIXC, 11); }},
      {"a temporary army", [] { poptempgang(FIXTROOPTYPE, FIXLEADERTYPE, 3, FIXC, 11, 10, 5); }},
      {"kill a province", [] { killand(11); }},
      {"a record copied whole", [] {
         unit[FIXUNITS + 12] = unit[FIXUNITS + 13];
         unit[FIXUNITS + 12].cnr = -1;
         relistunit(FIXUNITS + 12);
       }},
      {"tables read from a file",
       [] {
         setunitmnr(FIXUNITS + 4, FIXTROOPTYPE);  // the readers refuse a unit of no type
         FILE *f = tmpfile();
         ASSERT_NE(f, nullptr);
         putunits(f, nullptr, 0);
         putcoms(f, nullptr, 0);
         cleargame(1);
         rewind(f);
         EXPECT_TRUE(getunits(f, "bad unr")) << gamefileerror;
         EXPECT_TRUE(getcoms(f, "bad cnr")) << gamefileerror;
         fclose(f);
         EXPECT_GT(walkunits(FIXCAPB).size(), 3u);
       }},
      {"killed by an orders file",
       [] {
         FILE *f = tmpfile();
         ASSERT_NE(f, nullptr);
         setunithp(FIXCINAPROV, 0);
         put_unit(FIXCINAPROV, f);
         setunithp(FIXCINAPROV, 10);
         rewind(f);
         EXPECT_TRUE(get_unit(FIXCINAPROV, f, 1, FIXC)) << gamefileerror;
         fclose(f);
         EXPECT_EQ(unit[FIXCINAPROV].hp, 0);
       }},
      {"clear the game", [] { cleargame(1); }},
  };
  expectcurrent("making the game");
  for (const step &s : steps) {
    s.op();
    expectcurrent(s.what);
    if (HasFatalFailure()) return;
  }
}

// A pass over a province that moves, kills and creates units while it goes.
// Each unit it visits decides, by its number, what happens next.
std::vector<int32_t> pass(int32_t lnr, bool walk) {
  seedrandom(7);
  std::vector<int32_t> seen;
  auto act = [&](int32_t u) {
    seen.push_back(u);
    switch (u % 6) {
      case 0: setunitlnr(u, lnr + 1); break;                      // leaves
      case 1: setunithp(u, 0); break;                             // dies
      case 2: if (seen.size() < 40) newunits(FIXTROOPTYPE, FIXA, 2, lnr, -1); break;  // more come
      case 3: setunitlnr(u + 1 <= highestunit ? u + 1 : u, lnr); break;  // calls the next one in
      case 4: {  // one of the dead rises here
        int32_t d = deadunit();
        if (d >= 0) setunitlnr(d, lnr), setunithp(d, 2);
        break;
      }
      default: break;
    }
  };
  if (walk) {
    for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) act(u);
  } else {
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp > 0 && unit[u].lnr == lnr) act(u);
  }
  return seen;
}

TEST_F(LandLists, AWalkThatChangesItsProvinceFindsWhatAPlainScanFinds) {
  for (int32_t lnr : {FIXCAPA, 3, 8}) {
    makegame();
    std::vector<int32_t> scanned = pass(lnr, false);
    std::vector<int32_t> after = scanunits(lnr);
    makegame();
    std::vector<int32_t> walked = pass(lnr, true);
    EXPECT_GT(scanned.size(), 10u) << lnr;
    EXPECT_EQ(walked, scanned) << lnr;
    EXPECT_EQ(scanunits(lnr), after) << lnr;
    expectcurrent("the pass over " + std::to_string(lnr));
  }
}

TEST_F(LandLists, ArmiesMovingInAnyOrderStayInUnitOrder) {
  // Every unit of two provinces moves to a third, rising, falling and
  // interleaved, so that every search path of the lists is taken.
  std::vector<int32_t> a = scanunits(3), b = scanunits(8);
  for (auto it = a.rbegin(); it != a.rend(); ++it) setunitlnr(*it, 12);
  for (size_t i = 0; i < b.size(); i++) setunitlnr(b[i % 2 ? i : b.size() - 1 - i], 12);
  expectcurrent("the moves");
  for (int32_t u : scanunits(12)) setunitlnr(u, u % 2 ? 3 : 8);
  expectcurrent("the moves back");
}

// A battle empties every record but those of its province: listing the few
// that live leaves the lists, counts, free slots and squads as a full
// relisting would, also when no unit is left.
TEST_F(LandLists, ListingTheLivingAloneAfterTheRestWasEmptiedIsAFullRelisting) {
  for (int32_t lnr : {int32_t{FIXCAPA}, 3, int32_t{FIXTUREPROVS} + 1, int32_t{MAXLNR}}) {
    makegame();
    const std::vector<int32_t> stay = walkunits(lnr);
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp <= 0 || unit[u].lnr != lnr) blankunit(u);
    relistliving(stay);
    const std::string after = "listing the living of " + std::to_string(lnr);
    expectcurrent(after);
    checksquadlists();
    EXPECT_EQ(walkunits(-1), stay) << after;
    int32_t firstfree = 0;
    while (firstfree < MAXUNITS && unit[firstfree].hp > 0) firstfree++;
    EXPECT_EQ(nextdeadunit(0), firstfree) << after;
    EXPECT_EQ(nextlivingunit(0), stay.empty() ? -1 : stay.front()) << after;
  }
}

std::vector<int32_t> walkfield() {
  std::vector<int32_t> v;
  for (int32_t u = nextfieldunit(0); u <= highestunit; u = nextfieldunit(u + 1)) v.push_back(u);
  return v;
}

// A battle's field walks the records living at its mark and those written
// since, every record above the top at the mark, and every record once the
// mark is gone or the tables were listed anew whole.
TEST_F(LandLists, AFieldWalksTheLivingAtItsMarkAndTheRecordsWrittenSince) {
  const int32_t lnr = 3;
  const std::vector<int32_t> stay = walkunits(lnr);
  ASSERT_GT(stay.size(), 2u);
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp <= 0 || unit[u].lnr != lnr) blankunit(u);
  relistliving(stay);
  highestunit = stay.back();
  markfieldunits();
  EXPECT_EQ(walkfield(), stay);
  std::vector<int32_t> want = stay;
  int32_t squad = 0;
  while (std::binary_search(stay.begin(), stay.end(), squad)) squad++;
  const int32_t made = newunit(FIXTROOPTYPE, FIXA, NU_NORMAL);
  setunitsnr(squad, com[FIXLEADERC].snr[0]);
  want.push_back(made);
  want.push_back(squad);
  std::sort(want.begin(), want.end());
  want.erase(std::unique(want.begin(), want.end()), want.end());
  EXPECT_EQ(walkfield(), want);
  const int32_t top = highestunit;
  highestunit = top + 3;  // past the top at the mark, every record
  want.insert(want.end(), {top + 1, top + 2, top + 3});
  EXPECT_EQ(walkfield(), want);
  highestunit = top;
  endfieldunits();
  EXPECT_EQ(nextfieldunit(5), 5);
  markfieldunits();
  relistunits();
  EXPECT_EQ(nextfieldunit(5), 5);
  endfieldunits();
}

TEST_F(LandLists, TheUnitsChangedSinceTheLastAskingAreNamedUntilTheTablesAreListedWhole) {
  std::vector<int32_t> changed;
  takeunitchanges(changed);
  changed.clear();
  ASSERT_TRUE(takeunitchanges(changed));
  EXPECT_TRUE(changed.empty());
  const int32_t moved = FIXUNITS + 5, gifted = FIXUNITS + 6, body = FIXUNITS + 8, squad = FIXUNITS + 9;
  setunitlnr(moved, 12);
  addunitfx(gifted, 245, 1, 0);
  const int32_t c = ++highestcom;
  clearcom(c);
  unit[body].cnr = c;
  setcomunr(c, body);
  setunitsnr(squad, -1);
  ASSERT_TRUE(takeunitchanges(changed));
  std::sort(changed.begin(), changed.end());
  EXPECT_EQ(changed, (std::vector<int32_t>{moved, gifted, body, squad}));
  // Set aside and listed again as they were: nothing is named.
  changed.clear();
  relistliving(walkunits(-1));
  relistrestored();
  ASSERT_TRUE(takeunitchanges(changed));
  EXPECT_TRUE(changed.empty());
  relistunits();
  EXPECT_FALSE(takeunitchanges(changed));
  EXPECT_TRUE(takeunitchanges(changed));
}

// Everything the lists answer, in the orders they answer it: every place's
// units and commanders, every squad's units, each unit's holders, the counts
// by type and the slots creation takes.
std::string listanswers() {
  std::string s;
  auto put = [&](const char *what, int32_t key, const std::vector<int32_t> &v) {
    s += what + std::to_string(key) + ':';
    for (int32_t x : v) s += std::to_string(x) + ',';
    s += '\n';
  };
  for (int32_t l : places()) {
    put("units of ", l, walkunits(l));
    put("commanders of ", l, walkcoms(l));
    std::vector<int32_t> at;
    offmapunits(l, at);
    put("off the map at ", l, at);
  }
  const int32_t lastu = highestunit + 10, lastc = highestcom + 10;
  std::set<int32_t> squads;
  std::vector<int32_t> v;
  for (int32_t u = 0; u <= lastu; u++) {
    if (unit[u].hp > 0) squads.insert(unit[u].snr);
    v.clear();
    for (int32_t c = firstholder(u); c >= 0; c = nextholder(c)) v.push_back(c);
    if (!v.empty()) put("holders of ", u, v);
    if (listedprovince(u) >= 0) put("province of ", u, {listedprovince(u)});
  }
  for (int32_t q : squads) {
    v.clear();
    eachinsquad(q, [&](int32_t u) { v.push_back(u); });
    put("squad ", q, v);
  }
  for (int32_t m = 0; m <= MAXMNR; m++)
    if (livingunits(m)) put("living of type ", m, {livingunits(m)});
  auto chain = [&](const char *what, int32_t (*next)(int32_t), int32_t last) {
    v.clear();
    for (int32_t i = next(0); i >= 0 && i <= last; i = next(i + 1)) v.push_back(i);
    put(what, last, v);
  };
  chain("dead slots to ", nextdeadunit, lastu);
  chain("living to ", nextlivingunit, lastu);
  chain("free commanders to ", nextfreecom, lastc);
  chain("held commanders to ", nextheldcom, lastc);
  return s;
}

// A battle fought on a table of its own leaves the game's lists waiting and
// mends them at the records it wrote: they answer as a whole relisting
// would, in every order, also for units whose holders were linked lowest
// first, units killed, moved, made (on a kept unit's number too) and given
// squads and commanders in the battle, and when the battle's table is
// listed anew whole.
TEST_F(LandLists, ABattleFoughtApartLeavesTheListsAWholeRelistingWouldMake) {
  const int32_t lnr = 3;
  for (int32_t variant = 0; variant < 2; variant++) {
    const std::string what = "variant " + std::to_string(variant);
    makegame();
    const std::vector<int32_t> stay = walkunits(lnr);
    ASSERT_GT(stay.size(), 3u);
    int32_t bystander = -1;
    for (int32_t u : walkunits(5))
      if (unit[u].cnr < 0 && bystander < 0) bystander = u;
    ASSERT_GE(bystander, 0);
    // Two holders each, the lower linked last.
    for (int32_t body : {bystander, stay[1]}) {
      const int32_t low = ++highestcom, high = ++highestcom;
      clearcom(low);
      clearcom(high);
      unit[body].cnr = high;
      setcomunr(high, body);
      setcomunr(low, body);
      ASSERT_EQ(firstholder(body), low);
    }
    const int32_t top = highestunit;
    keptaside kept;
    fightapart(lnr, kept);
    for (int32_t c = 0; c <= highestcom; c++)
      if (com[c].unr >= 0 && unit[com[c].unr].hp <= 0) clearcom(c);
    highestunit = stay.back();
    while (highestcom >= 0 && com[highestcom].unr < 0) highestcom--;
    markfieldunits();
    setunithp(stay[0], 0);
    setunitlnr(stay[2], -6);  // off the map, as those set aside in the province
    setunitsnr(stay[3], com[FIXLEADERC].snr[1]);
    std::vector<int32_t> made;
    for (int32_t i = 0; i < 3; i++) made.push_back(newunit(FIXTROOPTYPE, FIXA, NU_NORMAL));
    EXPECT_LT(made[0], top) << what << ": a made unit takes a bystander's number";
    setunitlnr(made[1], lnr);
    const int32_t c = nextfreecom(0);
    clearcom(c);
    unit[made[1]].cnr = c;
    setcomunr(c, made[1]);
    if (c > highestcom) highestcom = c;
    if (variant == 1) relistunits();
    std::vector<int32_t> written;
    endfieldunits(&written);
    comeback(kept, written);
    EXPECT_GT(highestunit, top) << what << ": the made units move above the kept ones";
    const std::string mended = listanswers();
    checklandlists();
    checksquadlists();
    relistrestored();
    EXPECT_EQ(mended, listanswers()) << what;
  }
}

TEST_F(LandLists, LivingCountsAnswerTheCountersForTypesNoneOfWhichLives) {
  for (int32_t u : scanunits(-1))
    if (unit[u].mnr == FIXMONSTERTYPE) setunithp(u, 0);
  EXPECT_EQ(livingunits(FIXMONSTERTYPE), 0);
  EXPECT_EQ(mc(FIXMONSTERTYPE, MC_ANYWHERE, -1, 1, 0), 0);
  EXPECT_EQ(tmc(FIXMONSTERTYPE, MC_ANYWHERE, -1, 1, 0, -1), 0);
  EXPECT_EQ(mc(FIXTROOPTYPE, MC_ANYWHERE, -1, 1, 0), livingunits(FIXTROOPTYPE));
}

TEST_F(LandLists, AChangeBehindTheirBackStopsTheCheckNamingTheUnit) {
  struct change {
    const char *what;
    void (*make)();
    const char *message;
  };
  const change changes[] = {
      {"moved", [] { unit[FIXCINAPROV].lnr = FIXCAPA; },
       "checkgame: unit 22 \\(hp 10, lnr 1\\) is listed in 2, not 1"},
      {"killed", [] { unit[FIXCINAPROV].hp = 0; }, "checkgame: unit 22 \\(hp 0, lnr 2\\) is listed in 2, not -1"},
      {"revived", [] { unit[FIXDEADA].hp = 5, unit[FIXDEADA].lnr = FIXCAPA; },
       "checkgame: unit 7 \\(hp 5, lnr 1\\) is listed in -1, not 1"},
      {"created", [] { unit[++highestunit] = unit[3]; }, "checkgame: unit 333 .* is listed in -1, not 1"},
      {"reshaped", [] { unit[3].mnr = FIXLEADERTYPE; }, "checkgame: unit 3 .* of type 6992 is counted as type 6991"},
      {"new body", [] { com[FIXSCOUTA].unr = 3; }, "checkgame: commander 2 \\(unit 3\\) is listed in 2, not 1"},
      {"sent off the map", [] { unit[FIXUNITS + 9].lnr = -6; }, "checkgame: unit 42 at -6 off the map is not noted there"},
  };
  for (const change &c : changes) {
    makegame();
    c.make();
    EXPECT_EXIT(checklandlists(), testing::ExitedWithCode(1), c.message) << c.what;
  }
}

}  // namespace
