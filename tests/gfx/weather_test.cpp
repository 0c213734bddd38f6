// The weather particle pool, without a window.
#include "gfx/weather.h"

#include <gtest/gtest.h>

// Checks the weather particle pool through its globals: setwpkind sets the speeds and the
// lifetime, movewp advances the specks, and wps and wphigh are read back. Each test empties the
// pool and sets a kind before adding specks, because both are shared.
static void snow() { setwpkind(27, 73, 0.1f, -3.0f, 0, 4.5f); }

TEST(Weather, SnowTurnedToRainKeepsItsLifeButFallsAsRain) {
  clearwp();
  snow();
  const int32_t i = addwp(0, 10, 0);
  ASSERT_EQ(i, 0);
  movewp(1);
  EXPECT_FLOAT_EQ(wps[i].life, 3.5f);
  EXPECT_FLOAT_EQ(wps[i].y, 7);
  const float tx = wps[i].turnx, ty = wps[i].turny;
  setwpkind(27, 74, -18, -30, 0, 0.45f);
  movewp(0.5f);
  // Rain's speeds act on the old position, 7 - 30 * 0.5 = -8, but life runs on from 3.5 instead of
  // restarting at 0.45.
  EXPECT_FLOAT_EQ(wps[i].life, 3.0f);
  EXPECT_FLOAT_EQ(wps[i].y, -8);
  EXPECT_FLOAT_EQ(wps[i].x, 0.1f - 9);
  EXPECT_FLOAT_EQ(wps[i].turnx, tx);  // rain does not spin
  EXPECT_FLOAT_EQ(wps[i].turny, ty);
  movewp(3);
  EXPECT_EQ(wphigh, -1);
  snow();
}

TEST(Weather, APermanentSpeckKeepsItsLife) {
  clearwp();
  setwpkind(27, 223, 0, 0, 0, WPFOREVER);
  const int32_t i = addwp(1, 2, 3);
  for (int32_t k = 0; k < 1000; k++) movewp(50);
  EXPECT_EQ(wps[i].life, WPFOREVER);
  EXPECT_EQ(wphigh, 0);
  EXPECT_FLOAT_EQ(wps[i].y, 2);
  snow();
  clearwp();
}

TEST(Weather, SpawningStopsAtAFullPoolAndRemovalFreesTheTop) {
  clearwp();
  snow();
  spawnwp(0, 0, 0, 0, 10, 10, 10);
  EXPECT_EQ(wphigh, -1);
  EXPECT_EQ(expirewp(), 0);
  spawnwp(MAXWPS + 10, 0, 0, 0, 10, 5, 75);
  EXPECT_EQ(wphigh, MAXWPS - 1);
  for (int32_t i = 0; i <= wphigh; i++) {
    ASSERT_GE(wps[i].z, 0);
    ASSERT_LE(wps[i].z, 75);
  }
  EXPECT_EQ(addwp(0, 0, 0), -1);
  spawnwp(5, 0, 0, 0, 1, 1, 1);  // returns normally
  killwp(7);
  killwp(MAXWPS - 1);
  EXPECT_EQ(wphigh, MAXWPS - 2);
  EXPECT_EQ(wps[7].z, WPFOREVER);
  // The hole at 7 is filled before the free top slot.
  EXPECT_EQ(addwp(0, 0, 0), 7);
  clearwp();
}
