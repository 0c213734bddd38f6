// Alliances and teams, nation and site attributes with the throne claim, the
// god's blessings, the research effect of drain and the orvane relation.
#include <gtest/gtest.h>
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_orvanes.h"
#include "game/rules_alliance.h"
#include "game/rules_orvane.h"
#include "gamedata/general.h"
#include "gamedata/population.h"
#include "tests/game/rulesfixture.h"

namespace {

// Exercises the lookups that decide who is allied and what a province, nation or team gets from
// sites, population and orvanes. Each test fills made-up rows into an emptied game and calls the
// rules on them. gf2 also reports through the global gf2lastsite, so that value is checked right
// after the call it belongs to. Calls that must stop the program run under EXPECT_EXIT in a child
// process and leave the test's own records alone.
enum { GOLD = 20, CLAIM = 276 };
enum { S1 = 1990, S2, S3, NAT = 190 };

class Alliance : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(6);
    // Nation 7 gets no attributes and the six provinces share a blank population type, so a sum
    // holds just what the test itself adds.
    for (int32_t k : {7, 8, 9}) kingdom[k].controller = CTRL_HUMAN;
    makenation(7, {});
    popdefdata[30] = {};
    for (int32_t p = 1; p <= 6; p++) land[p].poptype = 30;
  }
  static void site(int32_t p, int32_t slot, int32_t row, int32_t found) {
    land[p].sites[slot] = (int16_t)row;
    land[p].siteknown[slot] = (uint8_t)found;
  }
};

TEST_F(Alliance, TeamsAndPlayers) {
  kingdom[8].teamleader = 7;
  // Equal numbers are allied even when they are no player: 50 with 50 and -1 with -1 give 1, but
  // -1 with 7 gives 0.
  struct row {
    int32_t a, b, want;
  } rows[] = {{7, 8, 1}, {8, 7, 1}, {7, 9, 0}, {50, 50, 1}, {7, 50, 0}, {-1, 7, 0}, {-1, -1, 1}};
  for (auto &r : rows) EXPECT_EQ(allied(r.a, r.b), r.want) << r.a << " " << r.b;
  kingdom[50].teamleader = 7;  // on the team but not in play
  EXPECT_EQ(allied(7, 50), 0);
  EXPECT_EQ(isdisciple(8), 1);
  EXPECT_EQ(isdisciple(7), 0);
  EXPECT_EQ(teamleader(8), 7);
  EXPECT_EQ(teamleader(-1), -1);
  kingdom[9].controller = CTRL_ELIMINATED;
  EXPECT_EQ(isplayer(9), 0);
  EXPECT_EQ(isplayer2(9), 1);
  EXPECT_EQ(isplayer(7), 1);
  EXPECT_EQ(isplayer(200), 0);
}

TEST_F(Alliance, NationAttributes) {
  // The last argument of getnatattr counts matches from 0 and the third is the answer when there
  // is none: match 1 of code 5 is 20, while match 2 would be the 30 behind the end.
  makenation(NAT, {{73, 2}, {5, 10}, {5, 20}, {293, 1}, {0, 0}, {5, 30}});
  EXPECT_EQ(natattr(NAT, 5), 10);
  EXPECT_EQ(getnatattr(NAT, 5, -7, 1), 20);
  EXPECT_EQ(getnatattr(NAT, 5, -7, 2), -7) << "the list ends at code 0";
  EXPECT_EQ(getnatattr(200, 5, -7, 0), -7);
  EXPECT_EQ(natattrpair(NAT, 5, 20), 1);
  EXPECT_EQ(natattrpair(NAT, 5, 30), 0);
  EXPECT_EQ(natheat(NAT), 2);
  EXPECT_EQ(watnation(NAT), 1);
  EXPECT_EQ(natattr2(NAT, 73), 2);
  // Codes and values pair by index, so GOLD gives 5, and code 9 with its value 1 lies behind the 0
  // and is not found.
  popdefdata[31] = {{GOLD, 0, 9}, {5, 0, 1}, 0};  // a code below 1 ends the list
  EXPECT_EQ(poptypeattr(31, GOLD), 5);
  EXPECT_EQ(poptypeattr(31, 9), 0);
  EXPECT_EQ(poptypeattr(100, GOLD), 0);
}

TEST_F(Alliance, SiteValueOfAProvince) {
  makesite(S1, {{GOLD, 20}, {7, 1}});
  makesite(S2, {{GOLD, 30}});
  makesite(S3, {{GOLD, -5}});
  EXPECT_EQ(siteattr(S1, GOLD), 20);
  EXPECT_EQ(sitepair(S1, 7, 1), 1);
  site(3, 0, S1, 1);
  site(3, 1, S2, 0);
  // The third argument chooses the sum (1) or the largest (0), the fourth lets unfound sites count
  // too.
  EXPECT_EQ(gf2(3, GOLD, 1, 0, 0, 0), 20);
  EXPECT_EQ(gf2lastsite, S1);
  EXPECT_EQ(gf2(3, GOLD, 1, 1, 0, 0), 50) << "all sites, found or not";
  EXPECT_EQ(gf2(3, GOLD, 0, 1, 0, 0), 30);
  EXPECT_EQ(gf2lastsite, S2);
  site(4, 0, S3, 1);
  EXPECT_EQ(gf2(4, GOLD, 0, 0, 0, 0), 0) << "the maximum starts at 0";
  EXPECT_EQ(gf2(4, GOLD, 1, 0, 0, 0), -5);
  EXPECT_EQ(gf2(5, GOLD, 0, 0, 0, 0), 0);
  // A call that finds nothing resets the site to -1 instead of leaving an earlier one.
  EXPECT_EQ(gf2lastsite, -1);
  EXPECT_EQ(gf2(-1, GOLD, 0, 0, 0, 0), 0);
  EXPECT_EXIT(gf2(1505, GOLD, 0, 0, 0, 0), testing::ExitedWithCode(1), "gf2");
  // Found sites give 20 in province 3 and -5 in province 4, so 15; the largest over all sites is
  // the unfound 30.
  EXPECT_EQ(gf2all(GOLD, 1, 0), 15);
  EXPECT_EQ(gf2all(GOLD, 0, 1), 30);
  EXPECT_EQ(hassiteattr(GOLD, 20, 0), 1);
  EXPECT_EQ(hassiteattr(GOLD, 30, 0), 0);
}

TEST_F(Alliance, PopulationOrvaneAndHolderJoinTheSites) {
  popdefdata[30] = {{GOLD}, {4}, 0};
  makenation(8, {{GOLD, 7}});
  makenation(9, {{GOLD, 11}});
  land[3].orvowner = 8;
  land[3].fortowner = 9;
  EXPECT_EQ(gf2(3, GOLD, 1, 0, 0, 0), 4);
  EXPECT_EQ(gf2(3, GOLD, 1, 0, 1, 0), 4) << "no orvane strength";
  // Now the orvane owner's 7 joins the population's 4, and the last argument of gf2 adds the fort
  // owner's 11, making 22.
  land[3].orvane = 1;
  EXPECT_EQ(gf2orv(3, GOLD, 1, 0), 11);
  EXPECT_EQ(gf2(3, GOLD, 1, 0, 1, 1), 22);
  EXPECT_EQ(gf2(3, GOLD, 0, 0, 1, 1), 11);
}

TEST_F(Alliance, AttributesAfterAClaimActOnlyOnAClaimedThrone) {
  // The order of the entries matters: code 5 stands before the claim and acts at once, GOLD stands
  // after it and waits for sitevalue.
  makesite(S1, {{5, 1}, {CLAIM, 1}, {GOLD, 50}});
  site(3, 0, S1, 1);
  EXPECT_EQ(gf2(3, GOLD, 1, 0, 0, 0), 0);
  EXPECT_EQ(gf2(3, 5, 1, 0, 0, 0), 1);
  EXPECT_EQ(gf2(3, CLAIM, 1, 0, 0, 0), 1) << "the claim entry itself counts";
  EXPECT_EQ(hassitepair(3, GOLD, 50, 0), 0);
  land[3].sitevalue = 1;
  EXPECT_EQ(gf2(3, GOLD, 1, 0, 0, 0), 50);
  EXPECT_EQ(hassitepair(3, GOLD, 50, 0), 1);
  EXPECT_EQ(hassitepair(3, GOLD, 49, 0), 0);
}

TEST_F(Alliance, HeldProvincesOfAKingdomAndItsTeam) {
  makenation(7, {{GOLD, 5}});
  makesite(S1, {{GOLD, 20}});
  makesite(S2, {{GOLD, 30}});
  makesite(S3, {{GOLD, 40}});
  site(1, 0, S1, 1);
  site(2, 0, S2, 1);
  site(3, 0, S3, 1);
  land[1].fortowner = 7;
  land[2].fortowner = 7;
  land[3].fortowner = 8;
  EXPECT_EQ(natsiteattr(7, GOLD, 1, 0), 5 + 50);
  EXPECT_EQ(natsiteattr(7, GOLD, 0, 0), 30);
  EXPECT_EQ(natsiteattr(7, GOLD, 1, 1), 55) << "8 is not on the team";
  kingdom[8].teamleader = 7;
  EXPECT_EQ(natsiteattr(7, GOLD, 1, 1), 95);
  // The team sum is 20 + 30 + 40 from the held provinces, without the nation's own 5 that
  // natsiteattr includes.
  EXPECT_EQ(teamsiteattr(8, GOLD, 1), 90);
  EXPECT_EQ(teamsiteattr(8, GOLD, 0), 40);
  EXPECT_EQ(kingsiteattr(7, GOLD, 30), 1);
  EXPECT_EQ(kingsiteattr(7, GOLD, 40), 0);
  EXPECT_EQ(kingsiteattr(7, GOLD, 5), 1) << "the nation's own pair";
}

TEST_F(Alliance, BlessEffects) {
  // Of two entries with the same number the first answers, so 10 and not 99 or 109. Slot 2 stays
  // empty and ends the list.
  orvanes[7].effid[0] = 507;
  orvanes[7].effval[0] = 10;
  orvanes[7].effid[1] = 507;
  orvanes[7].effval[1] = 99;
  orvanes[7].effid[3] = 508;  // after the end of the list
  orvanes[7].effval[3] = 5;
  EXPECT_EQ(getbes(7, 507), 10);
  EXPECT_EQ(getbes(7, 508), 0);
  EXPECT_EQ(getbes(200, 507), 0);
  EXPECT_EQ(getbes(-1, 507), 0);
}

TEST_F(Alliance, ResearchEffectOfDrain) {
  // The sign is turned and the size limited, so -7 under constant 3 gives 3. Constant 2 weakens
  // the result: 3 becomes -2, while -1 and -2 both give 1. Constant 0 gives no effect.
  struct row {
    int32_t constant, v, want;
  } rows[] = {{3, -3, 3}, {3, 3, -3}, {3, 1, -1}, {3, -7, 3}, {2, -3, 2}, {2, -2, 1}, {2, -1, 1},
              {2, 0, 0},  {2, 1, -1}, {2, 3, -2}, {4, 2, -2}, {4, -1, 1}, {0, 3, 0}};
  for (auto &r : rows) {
    researchscale = r.constant;
    EXPECT_EQ(scaleidx(r.v), r.want) << r.constant << " " << r.v;
  }
}

TEST_F(Alliance, OrvaneRelation) {
  kingdom[8].teamleader = 7;
  // The owner is held against the viewer's team leader: 8 sees the orvane of 7 as friendly, but
  // one under its own number as hostile. Strength 0 is neutral and a negative strength is hostile
  // even to its owner.
  struct row {
    int32_t strength, owner, viewer, want;
  } rows[] = {{0, 7, 7, 0}, {3, 7, 7, 1}, {3, 7, 8, 1}, {3, 8, 8, -1}, {3, 9, 7, -1}, {-2, 7, 7, -1}};
  for (auto &r : rows) {
    land[3].orvane = (int16_t)r.strength;
    land[3].orvowner = (int16_t)r.owner;
    EXPECT_EQ(friendlyorv(r.viewer, 3), r.want) << r.strength << " " << r.owner << " " << r.viewer;
  }
  EXPECT_EQ(friendlyorv(-1, 3), 0);
  EXPECT_EQ(friendlyorv(7, -1), 0);
  EXPECT_EXIT(friendlyorv(200, 3), testing::ExitedWithCode(1), "fd bad p");
  EXPECT_EXIT(friendlyorv(7, 1505), testing::ExitedWithCode(1), "fd bad l");
}

}  // namespace
