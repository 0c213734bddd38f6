// The squad lists: walks and squad queries that answer what a plain scan of
// the unit table answers over random tables, walks that change squads as
// they go, and a check that names the unit whose squad changed unseen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_linkrepair.h"
#include "game/rules_morale.h"
#include "game/rules_predicates.h"
#include "game/rules_size.h"
#include "game/rules_squads.h"
#include "game/rules_unitstats.h"
#include "game/rules_weapons.h"
#include "game/squads.h"
#include "game/squadunits.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

// Named so that its helpers stay apart from the other files of a batch.
namespace squadliststest {

enum { PLAIN = 6930, BONES = 6931, FIEND = 6932, BOWMAN = 6933, HULK = 6934 };
enum { OWNER = 7, LANDS = 6, FX_PILLAGE = 131, LEADERS = 4 };
const int32_t TYPES[] = {PLAIN, BONES, FIEND, BOWMAN, HULK};

// Squads of the lists, of the battle's range at both ends, and numbers no
// list holds, which the walks find by a scan.
const int32_t SQUADS[] = {OWNER * 5000, OWNER * 5000 + 1, OWNER * 5000 + 4999, 200 * 5000, 201 * 5000 - 1,
                          -1, -7, 201 * 5000, 2000000};

std::vector<int32_t> scansquad(int32_t snr) {
  std::vector<int32_t> v;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp > 0 && unit[u].snr == snr) v.push_back(u);
  return v;
}

std::vector<int32_t> walksquad(int32_t snr) {
  std::vector<int32_t> v;
  for (int32_t u = firstsquadunit(snr); u >= 0; u = nextsquadunit(snr, u)) v.push_back(u);
  return v;
}

int32_t randomsquad() { return SQUADS[random(sizeof SQUADS / sizeof SQUADS[0])]; }

class SquadLists : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(LANDS);
    for (int32_t t : TYPES) maketype(t, "Test Trooper", 10);
    mondata[BONES].flags = MF_UNDEAD;
    mondata[BONES].mor = 50;
    mondata[FIEND].flags = MF_DEMON;
    testweapon(1601).range = 10;
    mondata[BOWMAN].weapons[0] = 1601;
    mondata[HULK].size = 4;
    setsqcache(0);
  }

  // A few hundred units strewn over the table through the writers: dead
  // ones, units far above the rest, some with a pillage bonus.
  static void randomtable(uint32_t seed) {
    seedrandom(seed);
    // Leaders of squads in any slots, some twice, some no one carries.
    for (int32_t k = 0; k < LEADERS; k++) {
      int32_t c = placecom(PLAIN, OWNER, 1);
      for (int32_t &s : com[c].snr) s = random(3) ? randomsquad() : -1;
    }
    for (int32_t i = 0; i < 400; i++) {
      int32_t u = i < 350 ? LEADERS + i : MAXUNITS - 1 - random(3000);
      setunitmnr(u, TYPES[random(5)]);
      unit[u].owner = OWNER;
      unit[u].xp = static_cast<int16_t>(random(400));
      setunitlnr(u, random(LANDS + 2) - 1);
      setunithp(u, random(4) == 0 ? -random(3) : 1 + random(9));
      setunitsnr(u, randomsquad());
      if (random(5) == 0) giveownfx(u, {{FX_PILLAGE, 1 + random(3)}});
      highestunit = std::max(highestunit, u);
    }
  }

  // Kills, revivals, squad changes, whole records copied and tables
  // overwritten, each told to the lists the way the game layer tells them.
  static void shuffle() {
    for (int32_t k = 0; k < 300; k++) {
      int32_t u = LEADERS + random(highestunit + 1 - LEADERS);
      switch (random(4)) {
        case 0: setunithp(u, unit[u].hp > 0 ? 0 : 4); break;
        case 1: setunitsnr(u, randomsquad()); break;
        case 2: setunitlnr(u, random(LANDS)); break;
        default: {
          int32_t from = random(highestunit + 1);
          unit[u] = unit[from];
          unit[u].cnr = -1;
          relistunit(u);
        }
      }
    }
    for (int32_t k = 0; k < 20; k++) {
      int32_t u = LEADERS + random(highestunit + 1 - LEADERS);
      unit[u].snr = randomsquad();
      unit[u].hp = static_cast<int16_t>(random(3));
    }
    relistunits();
  }
};

// Every squad query over the members a plain scan finds.
void expectqueries(int32_t snr, const std::string &after) {
  SCOPED_TRACE(after + ", squad " + std::to_string(snr));
  const std::vector<int32_t> m = scansquad(snr);
  EXPECT_EQ(walksquad(snr), m);
  auto count = [&](const std::function<bool(int32_t)> &p) {
    return static_cast<int32_t>(std::count_if(m.begin(), m.end(), p));
  };
  int32_t size = 0, morale = 0, maxfx = 0, sumfx = 0, minfx = 0;
  for (size_t i = 0; i < m.size(); i++) {
    int32_t u = m[i], fx = getunitfx(u, FX_PILLAGE, 1);
    size += getsize(u);
    morale += std::min(getmaxmorale(u), 30);
    sumfx += fx;
    maxfx = std::max(maxfx, fx);
    minfx = i ? std::min(minfx, fx) : fx;
  }
  int32_t n = static_cast<int32_t>(m.size());
  bool none = snr == -1;
  EXPECT_EQ(firstinsquad(snr), none || m.empty() ? -1 : m[0]);
  EXPECT_EQ(squadsize(snr), none ? 0 : size);
  EXPECT_EQ(squadmorale(snr), none ? -1 : n ? (n / 2 + morale) / n : 0);
  EXPECT_EQ(squadcount(snr), none ? -1 : n);
  EXPECT_EQ(squadmor50(snr), none ? 0 : count([](int32_t u) { return ismor50(u) != 0; }));
  EXPECT_EQ(squadundead(snr), none ? 0 : count([](int32_t u) { return isundead(u) != 0; }));
  EXPECT_EQ(squadundeaddemon(snr), none ? 0 : count([](int32_t u) { return isundead(u) || isdemon(u); }));
  EXPECT_EQ(squadmissile(snr), none ? 0 : count([](int32_t u) { return getmissile(u, 0) > 0; }));
  EXPECT_EQ(squadattr(snr, FX_PILLAGE, 1), none ? 0 : sumfx);
  EXPECT_EQ(squadattr(snr, FX_PILLAGE, 0), none ? 0 : maxfx);
  EXPECT_EQ(squadminattr(snr, FX_PILLAGE), none ? 0 : minfx);

  // The writing queries touch the members and nobody else.
  std::vector<int16_t> mc(highestunit + 1);
  std::vector<char> member(highestunit + 1);
  for (int32_t u : m) member[u] = 1;
  for (int32_t u = 0; u <= highestunit; u++) {
    mc[u] = unit[u].mc;
    unit[u].order = 0;
  }
  squadaddcnt(snr, 3);
  squadorder(snr, 9, 1, 2, 3);
  for (int32_t u = 0; u <= highestunit; u++) {
    bool in = member[u];
    EXPECT_EQ(unit[u].mc, mc[u] + (in ? 3 : 0)) << "unit " << u;
    EXPECT_EQ(unit[u].order, in && !none ? 9 : 0) << "unit " << u;
  }
}

// The size of a leader's army over the units a plain scan finds in his squads.
int32_t scanarmy(int32_t cnr) {
  int32_t n = getsize(com[cnr].unr);
  for (int32_t u = 0; u <= highestunit; u++) {
    int32_t s = unit[u].snr;
    if (unit[u].hp > 0 && s != -1 && squadidx(cnr, s) >= 0 && findsquadcom(s) == cnr) n += getsize(u);
  }
  return n;
}

void expectcurrent(const std::string &after) {
  checksquadlists();
  for (int32_t s : SQUADS) expectqueries(s, after);
  for (int32_t c = 0; c < LEADERS; c++) EXPECT_EQ(comarmycount(c), scanarmy(c)) << after << ", leader " << c;
}

TEST_F(SquadLists, QueriesAnswerWhatAPlainScanAnswersOverRandomTables) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    emptygame(LANDS);
    randomtable(seed);
    expectcurrent("the table of seed " + std::to_string(seed));
    shuffle();
    expectcurrent("the changes of seed " + std::to_string(seed));
    if (HasFailure()) return;
  }
}

// A pass over a squad that moves, kills and creates its units while it goes;
// each unit it visits decides, by its number, what happens next.
std::vector<int32_t> pass(int32_t snr, bool walk) {
  std::vector<int32_t> seen;
  auto act = [&](int32_t u) {
    seen.push_back(u);
    switch (u % 5) {
      case 0: setunitsnr(u, snr + 1); break;                       // leaves
      case 1: setunithp(u, 0); break;                              // dies
      case 2: if (seen.size() < 30) setunitsnr(placeunit(PLAIN, OWNER, 1), snr); break;  // more come
      case 3: if (u + 2 <= highestunit) setunitsnr(u + 2, snr); break;  // calls one ahead in
      default: break;
    }
  };
  if (walk) {
    for (int32_t u = firstsquadunit(snr); u >= 0; u = nextsquadunit(snr, u)) act(u);
  } else {
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp > 0 && unit[u].snr == snr) act(u);
  }
  return seen;
}

TEST_F(SquadLists, AWalkThatChangesItsSquadFindsWhatAPlainScanFinds) {
  for (int32_t snr : {OWNER * 5000 + 1, 200 * 5000}) {
    emptygame(LANDS);
    randomtable(9);
    std::vector<int32_t> scanned = pass(snr, false), after = scansquad(snr);
    emptygame(LANDS);
    randomtable(9);
    std::vector<int32_t> walked = pass(snr, true);
    EXPECT_GT(scanned.size(), 20u) << snr;
    EXPECT_EQ(walked, scanned) << snr;
    EXPECT_EQ(scansquad(snr), after) << snr;
    checksquadlists();
  }
}

TEST_F(SquadLists, AChangeBehindTheirBackStopsTheCheckNamingTheUnit) {
  struct change {
    const char *what;
    void (*make)();
    const char *message;
  };
  const change changes[] = {
      {"regrouped", [] { unit[5].snr = OWNER * 5000 + 2; },
       "checkgame: unit 5 \\(hp 3, snr 35002\\) is listed in squad 35001, not 35002"},
      {"left", [] { unit[5].snr = -1; }, "checkgame: unit 5 \\(hp 3, snr -1\\) is listed in squad 35001, not -1"},
      {"killed", [] { unit[5].hp = 0; }, "checkgame: unit 5 \\(hp 0, snr 35001\\) is listed in squad 35001, not -1"},
  };
  for (const change &c : changes) {
    emptygame(LANDS);
    for (int32_t u = 0; u <= 5; u++) setunitsnr(placeunit(PLAIN, OWNER, 1, 3), OWNER * 5000 + 1);
    c.make();
    EXPECT_EXIT(checksquadlists(), testing::ExitedWithCode(1), c.message) << c.what;
  }
}

// The link repair finds each squad's leader once, not by a pass over the
// commanders for every unit: it clears the same squads as that plain search.
TEST_F(SquadLists, LinkRepairClearsWhatThePlainSearchClears) {
  for (uint32_t seed : {5u, 6u, 7u}) {
    emptygame(LANDS);
    randomtable(seed);
    std::vector<int32_t> want;
    for (int32_t u = 0; u <= highestunit; u++) {
      const unitrec &r = unit[u];
      int32_t keep = r.snr;
      if (r.hp > 0 && r.snr != -1) {
        int32_t c = findsquadcom(r.snr);
        int32_t cu = c >= 0 ? com[c].unr : -1;
        if (cu < 0 || unit[cu].hp <= 0 || unit[cu].owner != r.owner || (unit[cu].lnr != r.lnr && unit[cu].lnr != 0))
          keep = -1;
      }
      want.push_back(keep);
    }
    fixunitrefs();
    std::vector<int32_t> got;
    int32_t cleared = 0;
    for (int32_t u = 0; u <= highestunit; u++) {
      got.push_back(unit[u].snr);
      cleared += unit[u].snr == -1 && unit[u].hp > 0;
    }
    EXPECT_EQ(got, want) << seed;
    EXPECT_GT(cleared, 10) << seed;
    checksquadlists();
  }
}

}  // namespace squadliststest
