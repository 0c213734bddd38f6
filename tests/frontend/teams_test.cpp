// Team queries of disciple games, grid distance and the unit-table check.
#include <gtest/gtest.h>

#include "frontend/teams.h"
#include "game/commanders.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "game/reset.h"

namespace {

// The kingdom and unit tables are global, so the game is cleared on both sides of each test.
class Teams : public testing::Test {
 protected:
  void SetUp() override { cleargame(1); }
  void TearDown() override { cleargame(1); }
};

TEST_F(Teams, ALoneKingdom) {
  kingdom[10].controller = CTRL_HUMAN;
  // A kingdom without followers is not a team leader, although its team size is 1.
  EXPECT_EQ(isteamleader(10), 0);
  EXPECT_EQ(isdisciple(10), 0);
  EXPECT_EQ(teamsize(10), 1);
  EXPECT_EQ(teamhumans(10), 1);
}

TEST_F(Teams, APretenderAndTwoDisciples) {
  for (int32_t k : {10, 11, 12}) {
    kingdom[k].controller = CTRL_AI;
    kingdom[k].teamleader = 10;
  }
  // Kingdom 13 stands outside the team and must not raise its counts.
  kingdom[13].controller = CTRL_HUMAN;
  EXPECT_EQ(isteamleader(10), 1);
  EXPECT_EQ(isteamleader(11), 0);
  for (int32_t k : {11, 12}) EXPECT_EQ(isdisciple(k), 1);
  for (int32_t k : {10, 11, 12}) {
    EXPECT_EQ(teamsize(k), 3);
    EXPECT_EQ(teamhumans(k), 3);
  }
  kingdom[11].controller = CTRL_NONE;  // still on the team, not in play
  kingdom[12].controller = 65533;      // closed, negative as a signed word
  // teamsize goes by the leader alone and still finds three; teamhumans counts kingdoms in play,
  // computer players included, and finds only 10.
  EXPECT_EQ(teamsize(10), 3);
  EXPECT_EQ(teamhumans(10), 1);
  EXPECT_EQ(teamsize(13), 1);
}

TEST_F(Teams, LeadersBelowTheNationsAndNegativeKingdoms) {
  // A leader number below the nations does not form a team, so kingdom 10 counts as alone.
  kingdom[10].teamleader = 2;
  kingdom[10].controller = CTRL_AI;
  EXPECT_EQ(teamsize(10), 1);
  EXPECT_EQ(teamhumans(10), 1);
  EXPECT_EQ(teamsize(-1), 0);
  EXPECT_EQ(teamhumans(-1), 0);
  EXPECT_EQ(isteamleader(-1), 0);
  EXPECT_EQ(isdisciple(-1), 0);
}

TEST(GridDistance, DiagonalStepsSaveAtMostFour) {
  struct {
    // The distance is the sum of both offsets less a saving for diagonal steps: 4,4 gives 8 - 2 =
    // 6, 10,10 gives 20 - 4 = 16, and 20,20 still saves only 4, giving 36.
    int32_t x1, y1, x2, y2, d;
  } cases[] = {{0, 0, 1, 1, 1},   {0, 0, 3, 3, 5},     {0, 0, 4, 4, 6},     {2, 7, 2, 1, 6},
               {0, 0, 10, 10, 16}, {0, 0, 20, 20, 36}, {0, 0, 5, 0, 5},     {4, 4, 0, 0, 6},
               {3, 3, 3, 3, 0},    {0, 0, 7, 2, 8}};
  for (const auto &c : cases)
    EXPECT_EQ(griddist(c.x1, c.y1, c.x2, c.y2), c.d) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

TEST_F(Teams, CheckUnitsFindsBrokenCommandersAndTypes) {
  int32_t c = newcom(10, 5);
  ASSERT_GE(c, 0);
  checkunits(1);
  int32_t u = com[c].unr;
  setunitmnr(u, 7001);
  checkunits(0);  // the full check runs only with logging
  EXPECT_EXIT(checkunits(1), testing::ExitedWithCode(1), "bad unit type");
  // A valid type is put back so that only the unit count can trip the next check, which runs even
  // without logging.
  setunitmnr(u, 10);
  highestunit = MAXUNITS;
  EXPECT_EXIT(checkunits(0), testing::ExitedWithCode(1), "unit overflow");
}

}  // namespace
