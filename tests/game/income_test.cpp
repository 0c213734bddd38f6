// Gold, resources, supply and gems of provinces, and the fort connections
// that decide who collects them.
#include <gtest/gtest.h>

#include <vector>
#include <string>
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_income.h"
#include "game/tracefort.h"
#include "gamedata/forts.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace income_test_file {

namespace {

// The unit types must stay consecutive, because reset makes them in one loop from SOLDIER to
// EATER.
enum {
  K = 7, FOE = 8, FRIEND = 9,
  FORT = 40, FORT2,  // fort types past the shipped rows
  SOLDIER = 6950, TAXMAN, SMALL, EATER,
  GEMSITE = 1980,
};

// Six provinces in a row, 1-2-3-4-5-6, all of K's countryside with 1000
// population (100 gold) and 50 resources; no forts.
class Income : public testing::Test {
 protected:
  void SetUp() override { reset(); }
  static void reset() {
    emptygame(6);
    gameturn = -1;  // no seasons
    // The casts give the list a single element type; enumerators mixed with a plain 45 would not
    // compile here.
    for (int32_t k : {(int32_t)K, (int32_t)FOE, (int32_t)FRIEND, 45}) makenation(k, {});
    for (int32_t k : {K, FOE, FRIEND}) kingdom[k].controller = CTRL_HUMAN;
    // Makes FRIEND an ally of K.
    kingdom[FRIEND].teamleader = K;
    fortdata[FORT] = {"Test Fort", 1, 20, 10, 300, 100, 3, 0};
    fortdata[FORT2] = {"Test Keep", 1, 70, 10, 100, 100, 3, 0};
    for (int32_t p = 1; p <= 6; p++) {
      landrec &l = land[p];
      // Countryside and fort have separate owners. The siege tests change only one of them.
      l.owner = l.fortowner = K;
      l.population = 1000;
      l.baseres = 50;
      if (p > 1) link(p - 1, p);
    }
    for (int32_t m = SOLDIER; m <= EATER; m++) maketype(m, "Test Soldier", 10);
    addtypefx(TAXMAN, 342, 1);
    mondata[SMALL].size = 1;
    mondata[EATER].flags = MF_NEEDNOTEAT;
  }
  // admin is written to the shared row of the fort type, so it changes for all forts of type FORT
  // on the map, and a call without it sets them back to 20.
  static void fort(int32_t p, int32_t holder, int16_t admin = 20) {
    land[p].fort = FORT;
    land[p].fortowner = (int16_t)holder;
    fortdata[FORT].admin = admin;
  }
};

TEST_F(Income, BaseIncome) {
  EXPECT_EQ(gbi(1), 100);
  land[1].baseinc = 20;
  gameinfo.richness = 150;
  // Richness scales population and base income together: (100 + 20) x 150 % = 180.
  EXPECT_EQ(gbi(1), 180);
  makesite(GEMSITE, {{13, 30}});
  land[1].sites[0] = GEMSITE;
  EXPECT_EQ(gbi(1), 180) << "the site is not found yet";
  land[1].siteknown[0] = 1;
  // The site's 30 gold come on top unscaled, and only once it is found.
  EXPECT_EQ(gbi(1), 210);
  land[1].baseinc = -500;
  // Income never falls below 0, however negative the base.
  EXPECT_EQ(gbi(1), 0);
  EXPECT_EXIT(gbi(-1), testing::ExitedWithCode(1), "gbi: bad lnr");
}

// Gold is divided by 1 + unrest / 50: half is left at 50, a quarter at 150. Negative unrest counts
// as none.
TEST_F(Income, Unrest) {
  struct {
    int16_t unrest;
    int32_t gold;
  } cases[] = {{0, 100}, {50, 50}, {150, 25}, {-20, 100}};
  for (auto &c : cases) {
    land[1].unrest = c.unrest;
    EXPECT_EQ(gi(1, K), c.gold) << c.unrest;
  }
}

// The good sides of turmoil and sloth pay only under the kingdom's own orvane or none at all. An
// ally's orvane counts as foreign here, while the bad sides hurt under any.
TEST_F(Income, ScalesAndOrvane) {
  struct {
    int8_t turmoil, sloth, cold, death;
    int16_t orvowner;
    int32_t kingdom, gold;
  } cases[] = {
      {-3, 0, 0, 0, -1, K, 115},  // order helps where no other god holds sway
      {-3, 0, 0, 0, K, K, 115},
      {-3, 0, 0, 0, FRIEND, K, 100},  // a foreign orvane
      {3, 0, 0, 0, FRIEND, K, 85},    // turmoil hurts everywhere
      {0, -3, 0, 0, FOE, K, 100},
      {0, -3, 0, 0, K, K, 106},
      {0, 0, 0, 3, -1, K, 91},
      {0, 0, 0, 3, -1, 45, 100},  // kingdom 45 ignores death for gold
      {0, 0, 2, 0, -1, K, 90},
  };
  for (auto &c : cases) {
    landrec &l = land[1];
    l.scales[0] = c.turmoil, l.scales[1] = c.sloth, l.scales[2] = c.cold, l.scales[3] = c.death;
    l.orvowner = c.orvowner;
    // A province without an orvane owner must have strength 0 as well.
    l.orvane = c.orvowner >= 0 ? 3 : 0;
    l.owner = l.fortowner = (int16_t)c.kingdom;
    EXPECT_EQ(gi(1, c.kingdom), c.gold) << (int)c.turmoil << (int)c.sloth << (int)c.death;
  }
}

TEST_F(Income, GlobalEnchantments) {
  struct {
    int32_t kind, target;
    uint32_t terrain;
    int32_t gold;
  } cases[] = {
      {18, -1, TER_FRESHWATER, 70}, {18, -1, 0, 100}, {16, -1, 0, 80}, {16, -1, TER_SEA, 100},
      {95, 1, 0, 125},              {95, 2, 0, 100},  {33, -1, 0, 110}, {56, -1, 0, 10},
      {56, -1, TER_CAVE, 100},
  };
  for (auto &c : cases) {
    // Starting over keeps the enchantments of earlier rows from adding up.
    reset();
    setterrain(1, c.terrain);
    addench(c.kind, c.target, K);
    EXPECT_EQ(gi(1, K), c.gold) << c.kind << " " << c.terrain;
  }
}

TEST_F(Income, SwayGoldWithoutAnOwnerIsSkipped) {
  land[1].orvane = 3;
  land[1].orvowner = K;
  int32_t e = addench(27, -1, K);
  EXPECT_EQ(gi(1, K), 160);
  // Neither -1 nor 250 is a nation, so the 60 extra gold drop out and a warning is logged instead
  // of the program ending.
  for (int16_t nobody : {-1, 250}) {
    ench[e].eowner = nobody;
    EXPECT_EQ(gi(1, K), 100) << nobody;
  }
  EXPECT_NE(readlog().find("*** Warning: gi: no one owns"), std::string::npos);
}

// The same site and strength raise 100 gold to 106 under the owner's orvane and leave 70 under a
// foreign one.
TEST_F(Income, SwayOfTheCountrysideOwner) {
  makesite(GEMSITE, {{59, 4}});
  land[1].sites[0] = GEMSITE;  // counts unfound too
  land[1].orvane = 6;
  land[1].orvowner = K;
  EXPECT_EQ(gi(1, K), 106);
  land[1].orvowner = FOE;
  EXPECT_EQ(gi(1, K), 70);
}

TEST_F(Income, BesiegedFortSplitsTheGold) {
  fort(1, K);
  land[1].owner = FOE;
  EXPECT_EQ(gi(1, K), 22) << "the holder: 110 with the fort's share, of which 20 %";
  // The besieger's 80 % is taken from the bare 100, not from the 110 that includes the fort's
  // bonus, so the two shares make 102.
  EXPECT_EQ(gi(1, FOE), 80) << "the besieger keeps the rest";
  EXPECT_EQ(gi(1, FRIEND), 0);
  land[1].owner = K;
  EXPECT_EQ(gi(1, K), 110);
  // The pattern is a regular expression, so the parentheses of the message need escaping.
  EXPECT_EXIT(gi(7, K), testing::ExitedWithCode(1), "gi: bad lnr 7\\(6\\)");
}

TEST_F(Income, KingdomIncomeFromConnectedProvinces) {
  fort(1, K);
  land[3].owner = land[3].fortowner = FOE;  // cuts 4..6 off the fort
  EXPECT_EQ(ownsland(K, 1), 1);
  EXPECT_EQ(ownsland(K, 2), 1) << "reaches the fort";
  EXPECT_EQ(ownsland(K, 4), 0);
  EXPECT_EQ(ownsland(FOE, 1), 0);
  // 110 from the fort's province and 100 from province 2; 4 to 6 are cut off by FOE's land.
  EXPECT_EQ(getkinc(K), 110 + 100);
  int32_t u = placeunit(TAXMAN, K, 5);
  // The collector connects only the province it stands in: 4 and 6 still pay nothing, so the total
  // rises by 100.
  EXPECT_EQ(ownsland(K, 5), 1) << "a tax collector";
  EXPECT_EQ(getkinc(K), 310);
  addtypefx(SOLDIER, 452, 7);
  placeunit(SOLDIER, K, 6);
  placeunit(SOLDIER, K, 0);  // off the map
  // The 7 gold of effect 452 come from the unit in province 6 although that province is cut off.
  // The unit in province 0 adds nothing.
  EXPECT_EQ(getkinc(K), 317);
  setunithp(u, 0);
  // With the collector dead, province 5 is lost again: 317 - 100.
  EXPECT_EQ(getkinc(K), 217);
  std::vector<int32_t> all;
  for (int32_t i = 0; i <= highestunit; i++) all.push_back(i);
  EXPECT_EQ(getkincof(K, all), 217) << "a list of every unit, the dead and the foreign among them";
  kingdom[FOE].controller = CTRL_HUMAN;
  kingdom[FOE].teamleader = K;
  // Province 3 now lets the connection through to 4, 5 and 6 but pays K nothing itself.
  EXPECT_EQ(getkinc(K), 110 + 100 + 100 * 3 + 7) << "an ally's province passes";
  EXPECT_EXIT(getkinc(200), testing::ExitedWithCode(1), "getkinc: bad player");
}

TEST_F(Income, TraceFort) {
  fort(3, K);
  land[3].owner = FOE;
  // The last three arguments say what to look for: a fort, a laboratory, or a unit with the given
  // effect. The starting province itself also counts.
  EXPECT_EQ(tracefort(K, 3, 1, 0, 0), 1) << "the fort itself, whoever holds the land";
  EXPECT_EQ(tracefort(K, 2, 1, 0, 0), 0) << "the fort's own province is foreign";
  land[3].owner = K;
  EXPECT_EQ(tracefort(K, 6, 1, 0, 0), 1);
  EXPECT_EQ(tracefort(K, 6, 0, 1, 0), 0) << "no laboratory";
  land[5].lab = 1;
  EXPECT_EQ(tracefort(K, 6, 0, 1, 0), 1);
  land[5].fortowner = FOE;
  EXPECT_EQ(tracefort(K, 6, 0, 1, 0), 0) << "a laboratory counts for its fort's holder";
  EXPECT_EQ(tracefort(K, 6, 0, 0, 342), 0);
  placeunit(TAXMAN, K, 2);
  EXPECT_EQ(tracefort(K, 6, 0, 0, 342), 1);
  // Province -1 gives 0 here rather than a fatal exit.
  EXPECT_EQ(tracefort(K, -1, 1, 0, 0), 0);
  EXPECT_EQ(traceland(-1, 3, 1, 0, 0), 0);
}

TEST_F(Income, TraceFortAcrossTheSea) {
  emptygame(3);
  for (int32_t p = 1; p <= 3; p++) land[p].owner = land[p].fortowner = K;
  link(1, 2);
  link(2, 3);
  setterrain(2, TER_SEA);
  // The sea belongs to nation 0, so K's way to the fort in 3 is broken unless the nation's effect
  // 261 carries it across.
  land[2].owner = land[2].fortowner = 0;
  fort(3, K);
  EXPECT_EQ(tracefort(K, 1, 1, 0, 0), 0);
  makenation(K, {{261, 1}});
  EXPECT_EQ(tracefort(K, 1, 1, 0, 0), 1);
  setterrain(2, 0);
  EXPECT_EQ(tracefort(K, 1, 1, 0, 0), 0) << "only the sea is crossed";
}

// Unrest weighs less than on gold: 100 halves resources, while 50 is enough to halve income. Two
// steps of sloth take 30 %, leaving 35 of 50.
TEST_F(Income, Resources) {
  EXPECT_EQ(gbr(1, K), 50);
  land[1].unrest = 100;
  EXPECT_EQ(gbr(1, K), 25);
  land[1].unrest = 0;
  land[1].scales[1] = 2;
  EXPECT_EQ(gbr(1, K), 35);
  land[1].scales[1] = 0;
  land[1].population = 40;
  EXPECT_EQ(gbr(1, K), 20) << "a thin population gathers less";
  land[1].population = 1000;
  land[1].orvane = 3;
  land[1].orvowner = K;
  int32_t e = addench(35, -1, K);
  EXPECT_EQ(gbr(1, K), 80);
  ench[e].eowner = -1;
  EXPECT_EQ(gbr(1, K), 50) << "no owner, no bonus";
}

TEST_F(Income, ResourcesAroundForts) {
  fort(2, K, 50);
  fort(4, K, 50);
  // grd adds up the administration of the forts next to a province, here 50 from each side.
  EXPECT_EQ(grd(3), 100);
  EXPECT_EQ(gr(3, K), 0) << "the forts around take everything";
  fortdata[FORT].admin = 30;
  EXPECT_EQ(grd(3), 60);
  EXPECT_EQ(gr(3, K), 20) << "40 % of 50";
  // Province 6 borders only 5, which has no fort.
  EXPECT_EQ(gr(6, K), 25) << "no fort near: half";
  // The fort gathers its own and its share of the neighbours', which it
  // shares with the other forts around them beyond 100 administration.
  fortdata[FORT].admin = 50;
  land[4].fort = FORT2;
  EXPECT_EQ(grd(3), 120);
  // The fort in 2 takes its own 50, half of province 1's 50 and a reduced share of province 3.
  // There 120 is claimed, so its 50 % shrinks to 50 x 100 / 120 = 41, worth 20 of 50. Together
  // that is 95.
  EXPECT_EQ(gr(2, K), 50 + 50 * 50 / 100 + 50 * (50 * 100 / 120) / 100);
  EXPECT_EQ(gr(2, FOE), 0);
  land[2].owner = FOE;
  // Half of its own 50, with nothing from the neighbours.
  EXPECT_EQ(gr(2, K), 25) << "holding only the fort: half";
  land[6].baseres = 0;
  fort(6, K);
  land[5].owner = FOE;
  // No resources of its own and a foreign neighbour would leave 0.
  EXPECT_EQ(gr(6, K), 2) << "at least 2";
}

TEST_F(Income, RecruitmentQueues) {
  mondata[SOLDIER].rcost = 7;
  mondata[SMALL].rcost = 3;
  land[1].uqlen = 2;
  land[1].uqueue[0] = SOLDIER;
  land[1].uqueue[1] = SMALL;
  // The queue lengths decide what counts, so this entry is ignored: 7 + 3 + 7 = 17.
  land[1].uqueue[2] = SOLDIER;  // beyond the queue
  land[1].cqlen = 1;
  land[1].cqueue[0] = SOLDIER;
  EXPECT_EQ(rq(1), 17);
  EXPECT_EQ(rq(-1), 0);
  land[1].uqueue[1] = 7001;
  EXPECT_EXIT(rq(1), testing::ExitedWithCode(1), "rq: bad m in uque");
  // Repaired first, so that the next failure comes from the other queue.
  land[1].uqueue[1] = SMALL;
  land[1].cqueue[0] = 7001;
  EXPECT_EXIT(rq(1), testing::ExitedWithCode(1), "rq: bad m in cque");
}

// 2000 people give 10 + 600. Supply doesn't grow evenly with population, since 500 people still
// give 10 + 200.
TEST_F(Income, Supply) {
  land[1].population = 2000;
  EXPECT_EQ(getsupply(1, K, 0), 610);
  EXPECT_EQ(getsupply(1, K, 1), 610) << "no fort in reach";
  land[1].population = 500;
  EXPECT_EQ(getsupply(1, K, 0), 210);
  land[1].population = 2000;
  land[1].scales[3] = 3;
  EXPECT_EQ(getsupply(1, K, 0), 340);
  EXPECT_EQ(getsupply(1, 45, 0), 340) << "kingdom 45 still starves in death";
  makenation(K, {{170, 1}});
  // Effect 170 cancels the loss from death completely.
  EXPECT_EQ(getsupply(1, K, 0), 610);
  makenation(K, {{73, 1}});
  land[1].scales[3] = 0;
  EXPECT_EQ(getsupply(1, K, 0), 10 + 360 * 3000 / 2000) << "a nation that likes the heat";
}

// A supply line gives 100 / (steps + 1): 33 two steps away, 20 at four steps, and nothing once the
// limit of 5 is reached.
TEST_F(Income, SupplyLinesAndSieges) {
  fort(1, K, 25);
  EXPECT_EQ(supline(1, K, 0, 0, 1, 5), 100);
  EXPECT_EQ(supline(3, K, 0, 0, 1, 5), 33);
  EXPECT_EQ(supline(5, K, 0, 0, 1, 5), 20);
  EXPECT_EQ(supline(6, K, 0, 0, 1, 5), 0) << "five steps away";
  land[1].population = 2000;
  // The province's own 610 plus the line's 100.
  EXPECT_EQ(getsupply(1, K, 1), 710);
  land[1].owner = FOE;
  EXPECT_EQ(getsupply(1, K, 1), 300) << "besieged: the fort's storage";
  land[1].supplysplit = 3;
  // The storage of 300 is divided by supplysplit, while 0 leaves it whole.
  EXPECT_EQ(getsupply(1, K, 1), 100);
  land[1].supplysplit = 0;
  // 25 x 610 / 200 is 76 in whole numbers, so the besieger gets 534.
  EXPECT_EQ(getsupply(1, FOE, 1), 610 - 25 * 610 / 200) << "besieging, no line of his own";
  land[1].fort = 0;
  // Without the fort K holds nothing in the province any more.
  EXPECT_EQ(getsupply(1, K, 1), 0);
  EXPECT_EXIT(supline(0, K, 0, 0, 1, 5), testing::ExitedWithCode(1), "supline: bad lnr");
  // There are only six provinces, so a neighbour numbered 9 must stop the search.
  landgeo[6].nbr[1] = 9;
  EXPECT_EXIT(supline(6, K, 0, 0, 1, 5), testing::ExitedWithCode(1), "msl: bad nbor");
  EXPECT_EXIT(getsupply(-1, K, 1), testing::ExitedWithCode(1), "gs: bad lnr");
}

TEST_F(Income, SupplyUse) {
  placeunit(SOLDIER, K, 1);  // size 2: 2
  placeunit(SMALL, K, 1);    // size 1: 1
  placeunit(EATER, K, 1);    // needs no food
  placeunit(SOLDIER, FRIEND, 1);
  placeunit(SOLDIER, FOE, 1);
  placeunit(SOLDIER, K, 2);
  int32_t dead = placeunit(SOLDIER, K, 1);
  setunithp(dead, 0);
  // K's living units in province 1 need 2 + 1 + 0 = 3, halved and rounded down to 1. The dead
  // soldier and the one in province 2 don't count.
  EXPECT_EQ(calcsupplyusage(1, K, 0), 1);
  EXPECT_EQ(calcsupplyusage(1, K, 1), 2);
  int32_t big = placeunit(SOLDIER, K, 1);
  giveownfx(big, {{307, 5}});
  // Effect 307 raises this soldier's need from 2 to 8.
  EXPECT_EQ(calcsupplyusage(1, K, 0), (2 + 1 + 8) / 2);
  // The new list replaces the old one, so the unit needs 2 again. The bonus of 2 feeds 4, which
  // leaves 1 / 2 = 0.
  giveownfx(big, {{122, 2}});
  EXPECT_EQ(calcsupplyusage(1, K, 0), (2 + 1 + 2 - 4) / 2) << "supply bonus";
  // supplyusage reads these stored numbers and doesn't count the units again.
  land[1].supplyuse[0] = 40;
  land[1].supplyuse[1] = 3;
  EXPECT_EQ(supplyusage(1, K), 0 + 3);
  EXPECT_EQ(supplyusage(1, FRIEND), 40);
  EXPECT_EQ(supplyusage(1, FOE), 0);
  land[1].owner = FOE;
  EXPECT_EQ(supplyusage(1, K), 0) << "holding only the fort";
}

TEST_F(Income, Gems) {
  makesite(GEMSITE, {{1, 2}, {5, 1}, {9, 3}});
  fort(1, K);
  land[1].sites[0] = GEMSITE;
  land[1].siteknown[0] = 1;
  EXPECT_EQ(visinc(K), 0) << "no laboratory in reach";
  EXPECT_EQ(gemincome[0], 0);
  land[1].lab = 1;
  // The site's effects 1 and 5 fill gemincome 0 and 4, one lower than their numbers. The total of
  // 3 is 2 + 1, without the 3 from effect 9.
  EXPECT_EQ(visinc(K), 3);
  EXPECT_EQ(gemincome[0], 2);
  EXPECT_EQ(gemincome[4], 1);
  EXPECT_EQ(controlsland(K, 1), 1);
  EXPECT_EQ(controlsland(FOE, 1), 0);
  EXPECT_EQ(getgeminc(K, 0), 2);
  // Index 9 is past the nine kinds and gives 0.
  EXPECT_EQ(getgeminc(K, 9), 0);
  EXPECT_EQ(getgeminc(-1, 0), 0);
  addench(17, -1, K);
  addench(47, -1, K);
  addench(82, -1, FOE);
  // gemincome is shared and holds the last count, so it must be refilled after the enchantments
  // change.
  visinc(K);
  const int32_t expect[9] = {2 + 20 + 1, 3, 15, 1, 1 + 5, 1, 1, 0, 3 + 1};
  for (int32_t i = 0; i < 9; i++) EXPECT_EQ(gemincome[i], expect[i]) << i;
  EXPECT_EQ(getgeminc(FOE, 5), 3);
  EXPECT_EQ(getgeminc(FOE, 6), 6);
  EXPECT_EQ(visinc(-1), 0);
  // A bad kingdom clears the table too, so no earlier kingdom's gems remain in it.
  EXPECT_EQ(gemincome[0], 0);
}

TEST_F(Income, GemBonusWithoutAnOwnerIsSkipped) {
  int32_t e = addench(17, -1, -1);
  EXPECT_EQ(getgeminc(K, 0), 0);
  // An owner number that is too high is skipped just like -1, with a warning in the log.
  ench[e].eowner = 200;
  EXPECT_EQ(getgeminc(K, 0), 0);
  EXPECT_NE(readlog().find("*** Warning: visinc: no one owns pyre"), std::string::npos);
  EXPECT_EQ(nop(), 0);
}

}  // namespace

}  // namespace income_test_file
