// The feats of nations and sites on one province, the monthly orvane
// effects, and the eaters of the dead.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "foundation/random.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "game/unitfx.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "host/orvaneeffects.h"
#include "host/phases.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace feats_test_file {

namespace {

// Province numbers start at 1 in these tests, and one fixed province serves as the stage: each
// case writes its state there and reads its result back from there.
constexpr int32_t FL = 3;            // the province the feats act on
constexpr int32_t FTUNDEAD = 6961;   // test types: undead, demon
constexpr int32_t FTDEMON = 6962;
constexpr int32_t FTSITE = 298;

// Walks the province's unit chain and adds each predicate's bool as 0 or 1, so the result is the
// number of units for which it holds. An empty province gives 0.
int32_t countin(int32_t lnr, const std::function<bool(int32_t)> &f) {
  int32_t n = 0;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) n += f(u);
  return n;
}
int32_t alive(int32_t lnr) { return countin(lnr, [](int32_t) { return true; }); }
// Both bounds are inclusive, so passing the same number twice counts a single type.
int32_t oftypes(int32_t lnr, int32_t lo, int32_t hi) {
  return countin(lnr, [&](int32_t u) { return unit[u].mnr >= lo && unit[u].mnr <= hi; });
}

// The nation row and the site row are global tables that outlive a test, so they are copied before
// anything changes them and put back in TearDown. Tests call fresh() again between cases to undo
// changes to the game state; it leaves edits to those two rows in place, which the monthly test
// relies on.
class FeatEffects : public testing::Test {
 protected:
  nationrow saved;
  siterow savedsite;
  void SetUp() override {
    hostsetup();
    savedsite = sitedata[FTSITE];
    saved = nationdata[FIXA];
    // Copying the troop type first gives the test types ordinary stats, so each differs from a
    // plain troop only by its added flag.
    mondata[FTUNDEAD] = mondata[FIXTROOPTYPE];
    mondata[FTUNDEAD].flags |= MF_UNDEAD;
    mondata[FTDEMON] = mondata[FIXTROOPTYPE];
    mondata[FTDEMON].flags |= MF_DEMON;
    fresh();
  }
  void TearDown() override {
    nationdata[FIXA] = saved;
    sitedata[FTSITE] = savedsite;
  }
  // Province FL as A's, under A's orvane of strength 5, with four troops of
  // A, an undead and a demon and no one else.
  static void fresh() {
    makefixturegame();
    // Units the fixture put here are taken off the map first; otherwise the exact count of six
    // (four troops, one undead, one demon) would not hold.
    for (int32_t u = firstlandunit(FL); u >= 0; u = nextlandunit(FL, u)) setunitlnr(u, -1);
    landrec &l = land[FL];
    l.owner = l.fortowner = FIXA;
    l.orvane = 5;
    l.orvowner = FIXA;
    // A start of 100 leaves room to see unrest move either way: code 19 with value 30 brings it to
    // 70, code 37 with value 10 raises it to 150.
    l.unrest = 100;
    l.population = 1000;
    l.corpses[0] = 40;
    l.corpses[1] = 0;
    for (int8_t &s : l.scales) s = 0;
    newunits(FIXTROOPTYPE, FIXA, 4, FL, -1);
    newunits(FTUNDEAD, FIXA, 1, FL, -1);
    newunits(FTDEMON, FIXA, 1, FL, -1);
    // Seeded last, so that every case starts from the same point of the random stream, whatever
    // building the game drew from it.
    seedrandom(5);
  }
};

// One row of the table: setup adjusts the fresh province, dofeat then runs the given number of
// times, and holds judges the end state. Higher counts let a scale climb to its limit or give a
// feat several tries to show its effect.
struct featcase {
  int32_t code, v, times;
  std::function<void()> setup;
  std::function<bool()> holds;
};

TEST_F(FeatEffects, EachFeatCode) {
  const auto none = [] {};
  const featcase cases[] = {
      {19, 30, 1, none, [] { return land[FL].unrest == 70; }},
      {19, 1000, 1, none, [] { return land[FL].unrest == 0; }},
      {21, 100, 1, none, [] { return countin(FL, [](int32_t u) { return (unit[u].aff & AFF_DISEASED) != 0; }) == 6; }},
      {277, 0, 1,
       [] {
         com[FIXGODA].orvanestr = 10;
         land[8].orvane = 0;  // no foreign orvane for the point to wear down
         land[8].orvowner = -1;
       },
       [] {
         // Sums A's orvane over the whole map, so the check does not depend on which province
         // receives the new point.
         int32_t n = 0;
         for (int32_t p = 1; p <= landcount; p++) n += land[p].orvowner == FIXA ? land[p].orvane : 0;
         return n == 5 + 1 + 1;  // the fixture's point in province 2, ours, and the new one
       }},
      {67, 100, 1, none,
       [] { return msgtexts(FIXA).find("Your undead troops in") != std::string::npos; }},
      {68, 100, 1, none,
       [] { return msgtexts(FIXA).find("Your undead and demonic troops in") != std::string::npos; }},
      {24, 100, 1, none, [] { return countin(FL, [](int32_t u) { return getownfx(u, 261) > 0; }) == 6; }},
      {71, 100, 1, none, [] { return countin(FL, [](int32_t u) { return (unit[u].aff & 0x2) != 0; }) == 6; }},
      {70, 100, 10, [] { for (int32_t u = firstlandunit(FL); u >= 0; u = nextlandunit(FL, u)) unit[u].aff = AFF_DISEASED; },
       [] { return countin(FL, [](int32_t u) { return unit[u].aff != 0; }) == 0; }},
      {32, SC_COLD, 30, none, [] { return land[FL].scales[SC_COLD] == 3; }},
      {31, SC_DEATH, 30, none, [] { return land[FL].scales[SC_DEATH] == -3; }},
      // A scale number past the six does nothing and stops nothing.
      {32, 6, 5, none, [] { return readlog().find("incscale: bad scale 6 in 3\n") != std::string::npos; }},
      {31, -1, 5, none, [] { return readlog().find("decscale: bad scale -1 in 3\n") != std::string::npos; }},
      {168, 100, 1, none, [] { return countin(FL, [](int32_t u) { return getownfx(u, 309) > 0; }) >= 1; }},
      {35, 100, 1, none, [] { return land[FL].population == 500; }},
      {35, 100, 1, [] { land[FL].orvowner = FIXC; }, [] { return land[FL].population == 1000; }},
      {37, 10, 1, none, [] { return land[FL].unrest == 150; }},
      {59, 0, 40, none, [] { return countin(FL, [](int32_t u) { return (unit[u].aff & AFF_DISEASED) != 0; }) >= 1; }},
      {59, 0, 40, [] { landgeo[FL].terrain = TER_SEA; },
       [] { return countin(FL, [](int32_t u) { return (unit[u].aff & AFF_DISEASED) != 0; }) == 0; }},
      {69, 0, 10, none, [] { return oftypes(FL, 313, 314) >= 1 && land[FL].corpses[0] < 40; }},
      {36, 0, 1, none, [] { return oftypes(FL, 184, 198) >= 1; }},
      {287, 0, 3, none, [] { return oftypes(FL, 674, 674) >= 1; }},
      {167, 0, 3, [] { land[FL].orvane = 10; }, [] { return oftypes(FL, 962, 962) >= 1; }},
      // A code without an effect, and a feat for a province under a foreign orvane.
      {999, 5, 1, none, [] { return alive(FL) == 6 && land[FL].unrest == 100; }},
      {36, 0, 1, [] { land[FL].orvowner = FIXC; }, [] { return alive(FL) == 6; }},
  };
  for (const featcase &c : cases) {
    // The order matters: fresh() would wipe out what setup changed, and the log is cleared so that
    // a "bad scale" line can only come from this case.
    fresh();
    clearlog();
    c.setup();
    for (int32_t i = 0; i < c.times; i++) dofeat(FIXA, FL, c.code, c.v);
    EXPECT_TRUE(c.holds()) << "code " << c.code << " value " << c.v;
    // Checked after every row, including those with scale numbers 6 and -1, so a stray write that
    // pushes a scale out of -3 to 3 stops the test.
    for (int8_t s : land[FL].scales) ASSERT_TRUE(s >= -3 && s <= 3);
  }
}

TEST_F(FeatEffects, MonthlyOrvaneEffectsAndSiteFeats) {
  // Population by the death scale, corpses decaying a tenth.
  struct {
    // When falls and grows are both false, the population must stay exactly as it was. The 32760
    // row sits 7 below the int16_t maximum, so growth that wrapped would turn negative and fail.
    int32_t death, pop;
    bool falls, grows;
  } cases[] = {{0, 1000, false, false}, {3, 1000, true, false}, {-3, 1000, false, true}, {-3, 32760, false, true}};
  for (const auto &c : cases) {
    fresh();
    // Taking the orvane away keeps feats tied to it out of the result, leaving the death scale to
    // move the population.
    land[FL].orvane = 0;
    land[FL].scales[SC_DEATH] = static_cast<int8_t>(c.death);
    land[FL].population = static_cast<int16_t>(c.pop);
    host_orvanefx();
    EXPECT_EQ(land[FL].population < c.pop, c.falls) << c.death;
    EXPECT_EQ(land[FL].population > c.pop, c.grows) << c.death;
    EXPECT_GE(land[FL].population, 0) << "the growth saturates at " << c.pop;
    // A tenth of 40 is 4, leaving 36 whatever the death scale is.
    EXPECT_EQ(land[FL].corpses[0], 36);
  }
  // The nation's feats act where its orvane holds, while it is played.
  nationdata[FIXA].featid[0] = 37;
  nationdata[FIXA].featval[0] = 10;
  nationdata[FIXA].featid[1] = 0;
  fresh();
  host_orvanefx();
  EXPECT_EQ(land[FL].unrest, 150);
  fresh();
  // Has to follow fresh(), which rebuilds the game. Orvane and feats match the run before, so
  // unrest staying at 100 comes down to the missing controller.
  kingdom[FIXA].controller = CTRL_NONE;
  host_orvanefx();
  EXPECT_EQ(land[FL].unrest, 100);
  nationdata[FIXA] = saved;

  // A site's feats after its claim entry wait for a claimed throne.
  siterow &s = sitedata[FTSITE];
  memset(&s, 0, sizeof s);
  s.featid[0] = 19;
  s.featval[0] = 10;
  s.featid[1] = 276;
  s.featval[1] = 1;
  s.featid[2] = 19;
  s.featval[2] = 20;
  // Unclaimed, only the feat ahead of entry 276 acts: 100 - 10 = 90. Claimed by A, the one behind
  // it acts too: 100 - 10 - 20 = 70.
  for (int32_t claimed : {0, FIXA}) {
    fresh();
    land[FL].sites[0] = FTSITE;
    land[FL].sitevalue = static_cast<uint16_t>(claimed);
    host_featfx();
    EXPECT_EQ(land[FL].unrest, claimed ? 70 : 90);
  }
}

TEST_F(FeatEffects, EaterOfTheDeadGrowsAndBreaksFree) {
  for (int32_t u = firstlandunit(FL); u >= 0; u = nextlandunit(FL, u)) setunitlnr(u, -1);
  land[FL].corpses[0] = 10000;
  land[FL].defence = 0;  // no militia to fight when it breaks free
  // The index stays valid throughout, because the eater changes type in place, from 994 to 995 and
  // later 997.
  const int32_t u = newunits(994, FIXA, 1, FL, -1);
  addunitfx(u, 238, 50, 1);
  host_deadeater();
  EXPECT_EQ(unit[u].mnr, 995);
  // The counter rises from 50 to 52 while two corpses vanish, one point for each corpse eaten.
  EXPECT_EQ(getownfx(u, 238), 52);
  EXPECT_EQ(land[FL].corpses[0], 10000 - 2);
  EXPECT_NE(msgtexts(FIXA).find("starting to look really promising"), std::string::npos);
  addunitfx(u, 238, 97, 1);
  // Stops in the month the eater leaves A; the bound of 60 makes the test fail rather than hang if
  // it never does.
  for (int32_t month = 0; month < 60 && unit[u].owner == FIXA; month++) host_deadeater();
  EXPECT_EQ(unit[u].mnr, 997);
  EXPECT_EQ(unit[u].owner, 2);
  // An assertion that ends the test, since the next line uses cnr as an index into com.
  ASSERT_GE(unit[u].cnr, 0) << unit[u].hp << " " << unit[u].lnr << " " << u2c(u);
  EXPECT_STREQ(com[unit[u].cnr].name, "The Eater of the Dead");
  EXPECT_NE(msgtexts(FIXA).find("it is now impossible to control."), std::string::npos);
  // Grown past 250 it sends out a second one.
  addunitfx(u, 238, 300, 1);
  // Read back rather than assumed to be 300, because the effect already had a value when more was
  // added.
  const int32_t before = getownfx(u, 238);
  host_deadeater();
  // The month adds 8 and the second eater costs 100, so a counter of 300 would end at 208.
  EXPECT_EQ(getownfx(u, 238), before + 8 - 100);
  EXPECT_EQ(livingunits(997), 2);
}

}  // namespace

}  // namespace feats_test_file
