/*
 * Checks the timers and the small math helpers. The timer test sets the base with inittimeatan,
 * then compares wall time, which sleeping advances, with processor time, which only work advances.
 * The same call comes first in both arctangent tests, because their expected values are read from
 * atantab.
 */
#include "foundation/timers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/mathx.h"

TEST(Timers, MillisecondsAndSleeping) {
  inittimeatan();
  uint32_t t0 = timems();
  EXPECT_LT(t0, 50u) << "counted from the base just set";
  mysleep(30);
  uint32_t t1 = timems();
  EXPECT_GE(t1 - t0, 30u);
  EXPECT_LT(t1 - t0, 2000u);
  for (int32_t n : {0, -5}) {
    uint32_t a = timems();
    mysleep(n);
    EXPECT_LT(timems() - a, 50u) << n;
  }
  EXPECT_LE(timeticks5(), timems() / 5);
  restarttimer();
  // t1 was taken after a sleep of 30 ms, so a smaller reading shows that the base has moved
  // forward.
  EXPECT_LT(timems(), t1);

  // Sleeping costs no processor time; spinning does.
  uint32_t c0 = clockms();
  volatile uint64_t spin = 0;
  while (clockms() - c0 < 20) spin = spin + 1;
  EXPECT_GE(clockms() - c0, 20u);
}

TEST(Math, TableArctangent) {
  inittimeatan();
  for (int i : {0, 1, 10, 199}) EXPECT_FLOAT_EQ(atantab[i], std::atan(i * 0.1f)) << i;
  struct {
    // The table steps by 0.1: 1.0 falls on entry 10, 2.25 lies halfway between entries 22 and 23,
    // and everything beyond 19.9 stays at entry 199. Negative input mirrors the positive side.
    float x, want;
  } cases[] = {
      {1.0f, atantab[10]},
      {0.05f, (atantab[0] + atantab[1]) / 2},
      {2.25f, (atantab[22] + atantab[23]) / 2},
      {19.9f, atantab[199]},
      {25.0f, atantab[199]},
      {1e30f, atantab[199]},
      {-1.0f, -atantab[10]},
      {-25.0f, -atantab[199]},
  };
  for (auto &c : cases) EXPECT_NEAR(fastatan(c.x), c.want, 1e-6f) << c.x;
  EXPECT_FLOAT_EQ(fastatan(-1.0f), -fastatan(1.0f));
  EXPECT_FLOAT_EQ(fastatan(NAN), atantab[199]);
}

TEST(Math, StepAngles) {
  inittimeatan();
  const float pi = std::numbers::pi_v<float>;
  struct {
    // From (5,5) to (4,6) dx is -1 and dy is 1, a ratio of 1, so the angle is pi less entry 10.
    float x0, y0, x1, y1, want;
  } cases[] = {
      {0, 0, 1, 0, 0},               // dy = 0: exact
      {0, 0, 1, -1, -pi / 4},        // dy < 0: exact
      {0, 0, -1, 0, pi},
      {0, 0, 1, 1, atantab[10]},     // dy > 0, dx > 0: the table
      {5, 5, 4, 6, pi - atantab[10]},
      {0, 0, 0, 3, pi - atantab[199]},  // straight up: near pi/2, not pointing down
  };
  for (auto &c : cases) EXPECT_NEAR(fastatan2(c.x0, c.y0, c.x1, c.y1), c.want, 1e-5f) << c.x1 << "," << c.y1;
}

TEST(Math, SmallHelpers) {
  EXPECT_EQ(myabs(-4), 4);
  EXPECT_EQ(myabs(4), 4);
  EXPECT_EQ(mymin(-2, 3), -2);
  EXPECT_EQ(mymax(-2, 3), 3);
  EXPECT_EQ(mymax3(1, 7, 3), 7);
  EXPECT_EQ(mymax3(9, 9, 2), 9);
  EXPECT_EQ(myfmax(0.5f, -1.5f), 0.5f);
  EXPECT_EQ(myclamp(-5, 0, 10), 0);
  EXPECT_EQ(myclamp(15, 0, 10), 10);
  EXPECT_EQ(myclamp(5, 0, 10), 5);
  EXPECT_EQ(mymod(-7, 3), -1);
  EXPECT_EQ(mymod(7, -3), 1);
  EXPECT_EQ(fnop(2.5f), 2.5f);
}
