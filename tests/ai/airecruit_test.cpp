// The computer players' spending: one commander per queue, the mage
// preference, the purchase limit by resources, defence bought up to its
// limits and only where a level is raised, and no mercenary bid when poor.
#include <gtest/gtest.h>

#include <string>

#include "ai/driver.h"
#include "ai/recruit.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_costs.h"
#include "game/rules_income.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"
#include "tests/support/randdraws.h"

namespace airecruit_test_file {

namespace {

enum { RC_TROOP = 6990, RC_LEADER = 6991, RC_K = 6 };

class AiRecruit : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(3);
    clearwarmatrix();
    for (int32_t k = 0; k < MAXKINGDOMS; k++) kingdom[k].teamleader = static_cast<int16_t>(k), kingdom[k].god = -1;
    maketype(RC_TROOP, "Test Troop", 10);
    mondata[RC_TROOP].gcost = 10;
    mondata[RC_TROOP].rcost = 3;
    maketype(RC_LEADER, "Test Leader", 10);
    mondata[RC_LEADER].gcost = 40;
    kingdom[RC_K].controller = CTRL_AI;
    kingdom[RC_K].capital = -1;
    makenation(RC_K, {});
    int32_t *r = nationdata[RC_K].recruit;
    r[0] = NR_FOREIGNUNITS, r[1] = RC_TROOP, r[2] = NR_FOREIGNCOMS, r[3] = RC_LEADER, r[4] = NR_END;
    land[1].owner = land[1].fortowner = RC_K;
    land[1].population = 200;
    airesbonus = 0;
    seedrandom(31);
  }
};

TEST_F(AiRecruit, OneCommanderPerQueueAndTheMagePreference) {
  for (int32_t i = 0; i < 10; i++) placeunit(RC_TROOP, RC_K, 1);
  kingdom[RC_K].gold = 1000;
  ai_recruitcom(RC_K, 0, 10);
  ASSERT_EQ(land[1].cqlen, 1);
  EXPECT_EQ(land[1].cqueue[0], RC_LEADER);
  const int32_t left = kingdom[RC_K].gold;
  EXPECT_EQ(left, 1000 - getgcost(RC_LEADER, 1));
  ai_recruitcom(RC_K, 0, 10);
  EXPECT_EQ(land[1].cqlen, 1) << "a queued commander is enough";
  EXPECT_EQ(kingdom[RC_K].gold, left);
  land[1].cqlen = 0;
  ai_recruitcom(RC_K, 0, 11);
  EXPECT_EQ(land[1].cqlen, 0) << "too few free troops";
  // A nation that wants mages refuses a plain commander about once in a hundred tries.
  makenation(RC_K, {{198, 1}});
  dbglevel = 2;
  for (int32_t i = 0; i < 1500; i++) {
    land[1].cqlen = 0;
    kingdom[RC_K].gold = 1000;
    ai_recruitcom(RC_K, 0, 0);
  }
  const std::string log = readlog();
  int32_t refused = 0, tries = 0;
  for (size_t at = log.find("  not a mage, retrying\n"); at != std::string::npos; at = log.find("  not a mage", at + 1))
    refused++;
  for (size_t at = log.find("  try Test Leader"); at != std::string::npos; at = log.find("  try Test Leader", at + 1))
    tries++;
  EXPECT_GE(tries, 1500);
  EXPECT_GT(refused, 3);
  EXPECT_LT(refused, 40);
}

TEST_F(AiRecruit, PurchasesAreLimitedByResources) {
  int16_t res = 0;
  while (gr(1, RC_K) < 40 && res < 2000) land[1].baseres = ++res;
  ASSERT_EQ(gr(1, RC_K), 40);
  const int32_t cost = getgcost(RC_TROOP, 0);
  ASSERT_GT(cost, 0);
  kingdom[RC_K].gold = 10000;
  ai_recruit(RC_K, 0, 1, 50);
  EXPECT_EQ(land[1].uqlen, 8) << "40 resources over a cost of at least 5";
  EXPECT_EQ(land[1].upaid, 8);
  EXPECT_EQ(kingdom[RC_K].gold, 10000 - 8 * cost);
  // Gold for three: the other five attempts still count against the limit.
  land[1].uqlen = 0;
  kingdom[RC_K].gold = 3 * cost < 50 ? 50 : 3 * cost;  // a province needs 50 gold to buy at all
  const int32_t gold = kingdom[RC_K].gold;
  ai_recruit(RC_K, 0, 1, 50);
  EXPECT_EQ(land[1].uqlen, gold / cost < 8 ? gold / cost : 8);
  // The queue limit: no province with that many entries buys more.
  kingdom[RC_K].gold = 10000;
  land[1].uqlen = 7;
  ai_recruit(RC_K, 0, 1, 7);
  EXPECT_EQ(land[1].uqlen, 7);
}

TEST_F(AiRecruit, DefenceStaysWithinItsLimitsAndCostsOnlyWhenRaised) {
  struct {
    int32_t max, pop, def0, gold, vp;
    int32_t mostdef;  // the highest level any pass may reach
  } cases[] = {
      {3, 200, 0, 1000, 0, 3},        // passes 1 and 3: at most the maximum
      {50, 200, 0, 1000, 0, 35},      // the second roll of pass 3 never passes its die
      {3, 2, 0, 1000, 0, 2},          // the population field caps every pass
      {3, 2, 2, 6000, 0, 2},          // pass 4 at the population limit: nothing, no gold
      {50, 255, 100, 90000, 1, 100},  // a victory province at 100 stays at 100
  };
  seedrandom(99);
  for (auto &c : cases) {
    for (int32_t run = 0; run < 200; run++) {
      land[1].defence = static_cast<uint8_t>(c.def0);
      land[1].population = static_cast<int16_t>(c.pop);
      land[1].lflags = c.vp ? 1 : 0;
      kingdom[RC_K].gold = c.gold;
      ai_buydef(RC_K, c.max);
      const int32_t d = land[1].defence;
      ASSERT_LE(d, c.mostdef) << "max " << c.max << " pop " << c.pop;
      ASSERT_GE(d, c.def0);
      // Each step costs the level before it: 0 + 1 + ... + (d - 1) from def0.
      const int32_t spent = d * (d - 1) / 2 - c.def0 * (c.def0 - 1) / 2;
      ASSERT_EQ(c.gold - kingdom[RC_K].gold, spent) << "max " << c.max << " pop " << c.pop << " def " << d;
    }
  }
  // Defence 0 is raised to 1 without cost.
  land[1].defence = 0;
  land[1].lflags = 0;
  kingdom[RC_K].gold = 21;
  for (int32_t run = 0; run < 20 && land[1].defence == 0; run++) ai_buydef(RC_K, 1);
  EXPECT_EQ(land[1].defence, 1);
  EXPECT_EQ(kingdom[RC_K].gold, 21);
  // A kingdom without a province of its own: pass 4 finds none and does nothing.
  land[1].owner = land[1].fortowner = 0;
  kingdom[RC_K].gold = 6000;
  ai_buydef(RC_K, 50);
  EXPECT_EQ(kingdom[RC_K].gold, 6000);
}

TEST_F(AiRecruit, NoMercenaryBidUnder76Gold) {
  kingdom[RC_K].gold = 75;
  randstate before = nowrand();
  ai_mercs(RC_K);
  EXPECT_EQ(drawssince(before), 0);
  for (int32_t b = 0; b < MAXMERCS; b++) EXPECT_EQ(kingdom[RC_K].mercbid[b], 0);
  EXPECT_EQ(kingdom[RC_K].gold, 75);
}

}  // namespace

}  // namespace airecruit_test_file
