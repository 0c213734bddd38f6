/*
 * Pins the rules of battle movement on small hand-built fields: what a step costs, why it is
 * refused, how a blocked unit finds its way, and when moving turns into striking. Each test starts
 * from battlegame(), places units with fieldunit(), calls one movement routine and reads the
 * outcome back from the shared unit and bgsq records. Where draws matter, the generator is seeded
 * just before the part that is measured, so reordering setup and seeding can change the expected
 * results.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "battle/battlestate.h"
#include "battle/bmove.h"
#include "battle/grid.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_unit.h"
#include "game/rules_actionpoints.h"
#include "game/rules_predicates.h"
#include "gamedata/monsters.h"
#include "tests/battle/battlefixture.h"

namespace {

struct stepcase {
  int32_t dx, dy;
  uint64_t aff, ben2;
  int32_t cost;
};

// Both ends are blocked: wall(20, 10, 20) closes eleven squares.
void wall(int32_t x, int32_t y0, int32_t y1) {
  for (int32_t y = y0; y <= y1; y++) bgobst[x][y] = 1;
}

}  // namespace

TEST(BattleMove, StepCosts) {
  // A straight step costs 2 and a diagonal one 3. The ben2 bit 0x4 brings the diagonal down to 1,
  // and the aff bit 0x20 adds 1 to any of these, so a diagonal with both costs 2.
  const stepcase cases[] = {
      {1, 0, 0, 0, 2}, {0, -1, 0, 0, 2}, {1, 1, 0, 0, 3}, {-1, 1, 0, 0, 3},
      {1, 1, 0, 0x4, 1}, {1, 0, 0x20, 0, 3}, {1, 1, 0x20, 0, 4}, {1, 1, 0x20, 0x4, 2},
  };
  for (const stepcase &c : cases) {
    battlegame();
    int32_t u = fieldunit(T_MAN, DEF, 10, 10);
    unit[u].aff = c.aff;
    unit[u].ben2 = c.ben2;
    EXPECT_EQ(move(u, c.dx, c.dy, 0), 1);
    EXPECT_EQ(unit[u].ap, 12 - c.cost) << c.dx << c.dy << c.aff << c.ben2;
    EXPECT_EQ(unit[u].x, 10 + c.dx);
    EXPECT_EQ(bgsq[10][10].u[0], -1);
    EXPECT_EQ(bgsq[10 + c.dx][10 + c.dy].u[0], u);
    if (c.aff) {
      EXPECT_GE(unit[u].fatigue, 1);
      EXPECT_LE(unit[u].fatigue, 4);
    } else {
      EXPECT_EQ(unit[u].fatigue, 0);
    }
  }
}

TEST(BattleMove, RefusalsOfAStep) {
  battlegame();
  int32_t u = fieldunit(T_MAN, DEF, 10, 10);
  // Each refusal is set up alone: the field that caused the last one is restored before the next
  // call. The obstacle at (11, 10) may stay, since the later steps go down.
  EXPECT_EQ(move(u, 0, 30, 0), -1);
  bgobst[11][10] = 1;
  EXPECT_EQ(move(u, 1, 0, 0), -5);
  unit[u].ap = 0;
  EXPECT_EQ(move(u, 0, 1, 0), -3);
  unit[u].ap = 5;
  unit[u].fatigue = 100;
  EXPECT_EQ(move(u, 0, 1, 0), -4);
  unit[u].fatigue = 0;
  unit[u].aff = 0x40;  // entangled
  EXPECT_EQ(move(u, 0, 1, 0), -6);
  EXPECT_EQ(unit[u].x, 10);
  // Still the 5 set above, so a refused step charges nothing.
  EXPECT_EQ(unit[u].ap, 5);
}

TEST(BattleMove, StepIntoAnEnemyStrikesAtTheCostOfAnAttack) {
  battlegame();
  int32_t u = fieldunit(T_MAN, DEF, 10, 10);
  fieldunit(T_MAN, ATT, 9, 10);
  seedrandom(4242);
  EXPECT_EQ(move(u, -1, 0, 0), 2);
  // Seeding again with the same number replays the draw that move() made first; a new draw ahead
  // of it would break the match.
  seedrandom(4242);
  EXPECT_EQ(unit[u].posetimer, random(25) + 60);  // the first draw, before the attack's own
  EXPECT_EQ(unit[u].x, 10);
  EXPECT_EQ(unit[u].facing, 1);
  EXPECT_EQ(unit[u].ap, 12 - getmaxap(u, 0));
  EXPECT_EQ(unit[u].pose, 4);
  EXPECT_GE(unit[u].posetimer, 60);
  EXPECT_LT(unit[u].posetimer, 85);
}

TEST(BattleMove, FriendsAreStruckOnlyWithStrikeFriends) {
  battlegame();
  int32_t u = fieldunit(T_MAN, DEF, 10, 10);
  fieldunit(T_GIANT, DEF, 11, 10);
  EXPECT_EQ(move(u, 1, 0, 0), -2);
  EXPECT_EQ(unit[u].ap, 12);
  EXPECT_EQ(move(u, 1, 0, 1), 2);
  // The refused call above left all 12 points, so this is the cost of the one strike.
  EXPECT_EQ(unit[u].ap, 12 - getmaxap(u, 0));
}

namespace {

struct fbpcase {
  int32_t top, bottom;  // the obstacle column at x 20
  int32_t ret, dx, dy, path;
};

}  // namespace

TEST(BattleMove, PathRuleChoosesTheOpenSide) {
  const fbpcase cases[] = {
      {10, 20, 1, 0, -1, 1},  // round the top first
      {1, 20, 1, 0, 1, 2},    // the top is closed: round the bottom
      {1, 28, 0, 1, 0, 0},    // closed on both sides
      {16, 20, 2, 1, -1, 0},  // the way ahead is free
  };
  for (const fbpcase &c : cases) {
    battlegame();
    wall(20, c.top, c.bottom);
    int32_t u = fieldunit(T_MAN, DEF, 19, 15);
    // 9 is no possible step, so an output that fbp() fails to set cannot pass for a real one.
    int32_t dx = 9, dy = 9;
    // With the column starting at 16, a target at y 14 makes the first step the diagonal to (20,
    // 14), which is clear of it.
    int32_t ty = c.top == 16 ? 14 : 15;
    EXPECT_EQ(fbp(u, 25, ty, &dx, &dy), c.ret) << c.top << "-" << c.bottom;
    if (c.ret) {
      EXPECT_EQ(dx, c.dx) << c.top;
      EXPECT_EQ(dy, c.dy) << c.top;
    }
    EXPECT_EQ(unit[u].path, c.path) << c.top;
  }
}

TEST(BattleMove, DetourStatesGoOnAlongTheObstacle) {
  battlegame();
  wall(20, 10, 20);
  int32_t u = fieldunit(T_MAN, DEF, 19, 12);
  unit[u].path = 1;
  int32_t dx, dy;
  EXPECT_EQ(fbp(u, 25, 15, &dx, &dy), 1);  // up along the column
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, -1);
  unit[u].path = 2;
  EXPECT_EQ(fbp(u, 25, 15, &dx, &dy), 1);  // down along it
  EXPECT_EQ(dy, 1);
  EXPECT_EQ(fbp(u, 19, 25, &dx, &dy), 2);  // straight down is free: the detour ends
  EXPECT_EQ(unit[u].path, 0);
  EXPECT_EQ(detourok(u, 0, 19, 15, 25, 15, 1), 1);
  EXPECT_EQ(detourok(u, 0, 19, 15, 25, 15, 3), 0);
  EXPECT_EQ(detourok(u, 95, 19, 15, 25, 15, 1), 0);  // too many steps
}

// A unit walks round an obstacle column to its target; the squares it takes
// and the draws of the walk are pinned.
TEST(BattleMove, WalkRoundAnObstacleColumn) {
  battlegame();
  seedrandom(99);
  wall(20, 8, 22);
  int32_t u = fieldunit(T_MAN, DEF, 15, 15);
  // Read after the unit is placed, so that only draws of the walk are counted.
  int64_t start = randposition();
  std::vector<int32_t> trail;
  int32_t detoured = 0;
  for (int32_t i = 0; i < 40 && !(unit[u].x == 25 && unit[u].y == 15); i++) {
    // Refilled before each step, so the walk cannot stall for lack of points.
    unit[u].ap = 12;
    ASSERT_EQ(oneautomove(u, 25, 15, 0), 1) << i;
    ASSERT_EQ(bgobst[unit[u].x][unit[u].y], 0);
    // Gathered over the whole walk, because path may be back at 0 by the time the unit arrives.
    detoured |= unit[u].path != 0;
    // Packs a square into one number: 1907 is (19, 7), the first free row above a column that
    // starts at 8.
    trail.push_back(unit[u].x * 100 + unit[u].y);
  }
  EXPECT_EQ(unit[u].x, 25);
  EXPECT_EQ(unit[u].y, 15);
  EXPECT_TRUE(detoured);
  // The draw count goes in as the last element, so one comparison checks both route and draws.
  trail.push_back((int32_t)(randposition() - start));
  // Up along the column, over its top and down to the target; the one draw
  // is the sideways try in front of the column.
  const std::vector<int32_t> want = {1615, 1715, 1815, 1915, 1914, 1913, 1912, 1911, 1910, 1909, 1908,
                                     1907, 2007, 2108, 2209, 2310, 2411, 2512, 2513, 2514, 2515, 1};
  EXPECT_EQ(trail, want);
}

TEST(BattleMove, FlightLandsOnTheNearestFreeSquare) {
  for (int32_t rain : {0, 1}) {
    battlegame();
    mondata[T_MAN].flags = MF_FLYING;
    mondata[T_MAN].enc = 3;
    weatherrain = (uint16_t)rain;
    int32_t u = fieldunit(T_MAN, DEF, 10, 10);
    fieldunit(T_MAN, ATT, 30, 10);
    // Taken before the flight, as the expected costs below are worked out from them.
    int32_t enc = getenc(u, 0), maxap = getmaxap(u, 0);
    EXPECT_EQ(flyunit(u, 30, 10), 1);
    EXPECT_EQ(bgsq[10][10].u[0], -1);
    EXPECT_LE(std::abs(unit[u].x - 30), 3);
    EXPECT_LE(std::abs(unit[u].y - 10), 3);
    // The enemy holds the target square itself, so the flyer must come down beside it.
    EXPECT_NE(unit[u].x * 100 + unit[u].y, 3010);
    // A flight costs half of getmaxap(), rounded up: 11 would give 6.
    EXPECT_EQ(unit[u].ap, 12 - (maxap + 1) / 2);
    // Over the 20 squares flown this comes to enc in dry weather and twice enc in rain.
    EXPECT_EQ(unit[u].fatigue, enc * 20 / (rain ? 10 : 20));
  }
  battlegame();
  int32_t walker = fieldunit(T_MAN, DEF, 10, 10);
  EXPECT_EQ(flyunit(walker, 30, 10), 0);  // cannot fly
}

TEST(BattleMove, AutomeleeSearchesItsRowFirstAndCleansOutTheDead) {
  battlegame();
  int32_t u = fieldunit(T_MAN, DEF, 10, 10);
  int32_t corpse = fieldunit(T_MAN, ATT, 9, 10);
  fieldunit(T_MAN, ATT, 9, 9);
  fieldunit(T_MAN, ATT, 11, 10);
  fieldunit(T_MAN, DEF, 10, 9);
  // Only the hit points go; the unit stays in its square, so automeele() itself has to find and
  // remove it.
  setunithp(corpse, 0);
  EXPECT_EQ(automeele(u), 1);
  EXPECT_EQ(bgsq[9][10].u[0], -1);  // the dead one is out of the grid
  EXPECT_EQ(unit[u].facing, 0);     // struck (11, 10), not (9, 9) of the row above
  EXPECT_EQ(unit[u].ap, 12 - getmaxap(u, 0));
  EXPECT_NE(readlog().find("molesting the dead"), std::string::npos);
}

TEST(BattleMove, AutomeleeOnlyAtEnemiesInside) {
  battlegame();
  int32_t u = fieldunit(T_MAN, DEF, 10, 10);
  fieldunit(T_MAN, DEF, 11, 10);
  EXPECT_EQ(automeele(u), 0);
  EXPECT_EQ(unit[u].ap, 12);
  int32_t edge = fieldunit(T_MAN, DEF);
  // At x 0 the neighbours to the left would be at x -1, outside the grid, and the search must cope
  // with that.
  unit[edge].x = 0;
  unit[edge].y = 5;
  EXPECT_EQ(automeele(edge), 0);
}
