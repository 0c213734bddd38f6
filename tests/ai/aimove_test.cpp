// The computer players' army moves: the front search and its depth, the
// random walk, the step towards a far target, the throne walk, and the kept
// distance tables against the pathfinder itself.
#include <gtest/gtest.h>

#include <string>

#include "ai/driver.h"
#include "ai/movement.h"
#include "ai/pathtables.h"
#include "ai/strength.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/findpath.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_move.h"
#include "gamedata/monsters.h"
#include "gamedata/sites.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"
#include "tests/support/randdraws.h"
#include "turn/orders.h"

namespace aimove_test_file {

namespace {

enum { MV_MAN = 6990, MV_K = 6, MV_FOE = 7, MV_SITE = 1990 };

class AiMove : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(0);
    clearwarmatrix();
    for (int32_t k = 0; k < MAXKINGDOMS; k++) kingdom[k].teamleader = static_cast<int16_t>(k);
    maketype(MV_MAN, "Test Man", 100);
    mondata[MV_MAN].str = mondata[MV_MAN].att = mondata[MV_MAN].def = 12;
    for (int32_t &g : aigood) g = 0;
    mondata[MV_MAN].mapmove = 2;
    kingdom[MV_K].controller = CTRL_AI;
    kingdom[MV_K].god = -1;
    aipathreset();
  }
  // A commander whose own strength is about his hit points.
  int32_t mvcom(int32_t lnr, int16_t hp = 200) {
    int32_t c = placecom(MV_MAN, MV_K, lnr);
    setunithp(com[c].unr, hp);
    return c;
  }
  // A row of provinces 1..n, each linked to the next, all held by knr.
  void row(int32_t n, int32_t knr) {
    landcount = n;
    for (int32_t p = 1; p <= n; p++) {
      land[p].owner = land[p].fortowner = static_cast<int16_t>(knr);
      if (p > 1) link(p - 1, p);
    }
  }
  // A grid of w x h provinces held by knr, numbered row by row from 1.
  void grid(int32_t w, int32_t h, int32_t knr) {
    landcount = w * h;
    for (int32_t y = 0; y < h; y++)
      for (int32_t x = 0; x < w; x++) {
        int32_t p = y * w + x + 1;
        land[p].owner = land[p].fortowner = static_cast<int16_t>(knr);
        if (x > 0) link(p - 1, p);
        if (y > 0) link(p - w, p);
      }
  }
};

TEST_F(AiMove, FrontSearchDepthAndBorderProvince) {
  // 1..4 own, 5 independent: the front province is 4.
  row(5, MV_K);
  land[5].owner = land[5].fortowner = 0;
  const int32_t F = MV_LAND | 2;
  struct {
    int32_t from, depth, want;
  } cases[] = {{4, 0, 4}, {4, 2, 4}, {3, 0, -1}, {3, 1, 4}, {2, 1, -1}, {2, 2, 4}, {1, 2, -1}, {1, 3, 4}};
  for (auto &c : cases) {
    randstate before = nowrand();
    EXPECT_EQ(findfront(MV_K, c.from, c.depth, F), c.want) << c.from << " depth " << c.depth;
    if (c.want < 0) {
      EXPECT_EQ(drawssince(before), 0) << "a walk that cannot reach the front draws nothing";
    }
  }
  // From the border province the front is where the army stands: no move.
  int32_t cnr = mvcom(4);
  ASSERT_GT(comstr(cnr) / 10, 0);
  dbglevel = 2;
  ai_movetofront(MV_K);
  EXPECT_EQ(com[cnr].host_order, 0);
  EXPECT_NE(readlog().find("move to front failed (4) tries 24"), std::string::npos);
  // Two move points: two provinces deep, one in a tenth of the tries.
  int32_t far = mvcom(2);
  ai_movetofront(MV_K);
  EXPECT_EQ(com[far].host_order, ORD_MOVE);
  EXPECT_EQ(com[far]._a1, 4);
}

TEST_F(AiMove, FrontSearchStaysWithinItsCapOnAWideLand) {
  grid(30, 30, MV_K);
  // One hostile province in a far corner; twelve move points.
  land[900].owner = land[900].fortowner = 0;
  const int32_t F = MV_LAND | 12;
  int32_t found = 0;
  for (int32_t p = 1; p <= 899; p += 7) found += findfront(MV_K, p, 12, F) > 0;
  EXPECT_GT(found, 0);
  EXPECT_LE(findfrontmostcalls(), 13) << "each search walks one way at most as deep as the move points";
  // No front at all: every search ends at once.
  land[900].owner = land[900].fortowner = MV_K;
  aipathreset();
  for (int32_t p = 1; p <= 900; p += 13) EXPECT_EQ(findfront(MV_K, p, 12, F), -1);
}

TEST_F(AiMove, RandomWalkWithOneNeighbourStaysHomeHalfTheTime) {
  row(3, MV_K);
  land[3].owner = MV_FOE;
  int32_t home = 0;
  seedrandom(5);
  for (int32_t i = 0; i < 2000; i++) home += randwalk(1, 1, MV_LAND | 2) == 1;
  EXPECT_GT(home, 700);
  EXPECT_LT(home, 1300);
  EXPECT_EQ(randwalk(2, 5, MV_LAND | 2) == 3, false) << "the walk keeps to the owner's provinces";
}

TEST_F(AiMove, StepTowardsATargetFourMonthsAway) {
  // Two move points on plain land: two steps a month, eight steps away.
  row(9, MV_K);
  int32_t cnr = mvcom(1);
  EXPECT_EQ(pathstep(cnr, 9), 3);
  EXPECT_EQ(pathstep(cnr, 2), 2);
  EXPECT_EQ(movetoward(cnr, 9, 5), 1);
  EXPECT_EQ(com[cnr].host_order, ORD_MOVE);
  EXPECT_EQ(com[cnr]._a1, 3);
  EXPECT_EQ(movetoward(cnr, 9, 5), 0) << "good must beat the order's good";
  // The first step is a sea the army cannot enter: nothing.
  setterrain(2, TER_SEA);
  aipathreset();
  EXPECT_EQ(pathstep(cnr, 9), 0);
}

TEST_F(AiMove, ClaimedThroneDrawsNobody) {
  row(3, MV_K);
  makesite(MV_SITE, {{276, 1}});
  land[3].sites[0] = MV_SITE;
  land[3].siteknown[0] = 1;
  int32_t god = mvcom(1);
  unit[com[god].unr].ben2 |= BEN2_PRETENDER;
  land[3].sitevalue = 1;
  ai_move2thrones(MV_K);
  EXPECT_EQ(com[god].host_order, 0) << "a claimed throne";
  land[3].sitevalue = 0;
  ai_move2thrones(MV_K);
  EXPECT_EQ(com[god].host_order, ORD_MOVE);
  EXPECT_EQ(com[god]._a1, 3);
}

TEST_F(AiMove, CommandersWithoutTroopsWalkToTheFreeOnes) {
  row(5, MV_K);
  for (int32_t i = 0; i < 4; i++) placeunit(MV_MAN, MV_K, 3);
  placeunit(MV_MAN, MV_K, 5);
  int32_t cnr = mvcom(1);
  giveownfx(com[cnr].unr, {});
  mondata[MV_MAN].flags3 = 0x4000000;  // a good leader: room for troops
  ai_movetoarmies(MV_K);
  EXPECT_EQ(com[cnr].host_order, ORD_MOVE);
  EXPECT_EQ(com[cnr]._a1, 3);
  EXPECT_EQ(nbrfreelandunits(3), 4);
}

}  // namespace

}  // namespace aimove_test_file
