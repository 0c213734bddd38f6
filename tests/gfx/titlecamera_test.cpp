// The intro path and the battle camera over a small flat field, and the
// random look of the title province.
#include <gtest/gtest.h>

#include "battleview/heightfield.h"
#include "battleview/screens/bvscene.h"
#include "foundation/random.h"
#include "game/records_land.h"
#include "game/rules_predicates.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gfx/titlescene.h"
#include "gfx/weather.h"

namespace {

class TitleCamera : public testing::Test {
 protected:
  void SetUp() override {
    hfw = hfh = 200;
    for (int32_t x = 0; x < hfw; x++)
      for (int32_t y = 0; y < hfh; y++) hfat(x, y) = 5;
    batfield = {10, 10, 20, 30, 200, 200, 0, 0, 0, 0};
    batfog.cammode = 0;
    batfog.shakems = 0;
    cam = {};
    fillkeycodes();
    clearkeydowntab();
    titlebenchrun = fpsmeasuring = 0;
  }
  void TearDown() override {
    batfield.ox = -1;
    clearkeydowntab();
    weathersnow = weatherrain = 0;
    clearwp();
  }
};

TEST_F(TitleCamera, AWaypointBelowGroundRisesToThreeAbove) {
  intropath = {};
  intropath.nseg = 4;
  for (int32_t i = 0; i < INTROPOINTS; i++) {
    float *p = intropath.pt[i];
    p[0] = 100, p[1] = -7, p[2] = 100, p[3] = 20;
  }
  introstep(0);
  EXPECT_FLOAT_EQ(cam.h, 8);
  EXPECT_FLOAT_EQ(cam.pitch, 1.5f);  // at most half the height above the ground
  EXPECT_FLOAT_EQ(cam.eh, 0);
}

TEST_F(TitleCamera, PathLoopsOverItsSegments) {
  fxsrand(7);
  setintropath(2);
  EXPECT_EQ(intropath.nseg, 4);
  for (const auto &p : intropath.pt) {
    EXPECT_GE(p[0], 60);
    EXPECT_LT(p[0], 140);
    EXPECT_GE(p[1] - 5, 4);
    EXPECT_LE(p[1] - 5, 23);
    if (p[1] - 5 < 10) {
      EXPECT_EQ(p[3], 0);
    }
  }
  for (int32_t i = 0; i < 4; i++) introstep(146);
  EXPECT_EQ(intropath.seg, 0);  // after the last segment the first follows
  introstep(146);
  EXPECT_EQ(intropath.seg, 2);
}

// Mode 0: a move with a depth component that ends 40 units beyond the far
// line tilts the view and lifts the eye.
TEST_F(TitleCamera, ConstrainedCameraBeyondTheFarLine) {
  const float zfar = 10 + 30 + 10;
  cam.x = 20, cam.h = 5, cam.z = zfar + 30;
  movecamera(0, 0, 10);
  EXPECT_FLOAT_EQ(cam.z, zfar + 40);
  EXPECT_FLOAT_EQ(cam.pitch, 25);
  EXPECT_FLOAT_EQ(cam.eh, 16);
  // The sideways range widens by an eighth of the distance behind the far edge.
  movecamera(-100, 0, 0);
  EXPECT_FLOAT_EQ(cam.x, 10 - (zfar + 40 - 40) / 8);
  // In front of the far line the pitch follows the eye offset.
  cam.z = 30, cam.eh = 4;
  movecamera(0, 0, 1);
  EXPECT_FLOAT_EQ(cam.pitch, 16);
  cam.z = 0;
  movecamera(0, 0, -1);
  EXPECT_FLOAT_EQ(cam.z, 15);  // not before the field's near edge
}

// Mode 0: the keys stop 40 beyond the far line and 30 above the ground, on
// a height field that runs on far past both.
TEST_F(TitleCamera, ConstrainedCameraStopsNearTheField) {
  const float zfar = 10 + 30 + 10;
  cam.x = 20, cam.h = 5, cam.z = zfar;
  for (int32_t i = 0; i < 100; i++) movecamera(0, 0, 10);
  EXPECT_FLOAT_EQ(cam.z, zfar + 40);
  for (int32_t i = 0; i < 100; i++) movecamera(0, 5, 0);
  EXPECT_FLOAT_EQ(cam.h, 5 + 30);
  for (int32_t i = 0; i < 100; i++) movecamera(100, 0, 0);
  EXPECT_FLOAT_EQ(cam.x, 10 + 20 + (zfar + 40 - 40) / 8);
}

TEST_F(TitleCamera, KeyboardCameraInFreeMode) {
  batfog.cammode = 2;
  cam.x = 100, cam.z = 100;
  keydowntab[k_left] = 1;
  for (int32_t i = 0; i < 40; i++) keycamera(0.05f);
  EXPECT_NEAR(cam.x, 60, 1e-3);
  EXPECT_NEAR(cam.z, 100, 1e-3);
  keydowntab[k_left] = 0;
  keydowntab[k_kp9] = 1;
  keycamera(1);  // a step is at most half a second
  EXPECT_FLOAT_EQ(cam.yaw, 20);
}

TEST_F(TitleCamera, RandomLookAndFixedRuns) {
  int32_t snowy = 0, rainy = 0;
  for (uint32_t seed = 1; seed <= 200; seed++) {
    fxsrand(seed);
    RandomizeLand(0);
    const bool sea = landgeo[0].terrain & TER_SEA;
    EXPECT_EQ(landgeo[0].fogcol[0], 0xffff);
    EXPECT_GE(land[0].scales[SC_COLD], -3);
    EXPECT_LE(land[0].scales[SC_COLD], 3);
    if (issnow(0)) {
      snowy++;
      EXPECT_GE(land[0].scales[SC_COLD], 1);
    }
    if (israin(0)) {
      rainy++;
      EXPECT_FALSE(sea);
    }
  }
  EXPECT_GT(snowy, 0);
  EXPECT_GT(rainy, 0);
  struct Case {
    int32_t bench, measuring;
    uint32_t terrain;
  } cases[] = {{1, 0, TER_FOREST}, {2, 0, TER_SWAMP}, {0, 1, TER_FOREST}};
  for (const Case &c : cases) {
    titlebenchrun = c.bench, fpsmeasuring = c.measuring;
    for (uint32_t seed = 1; seed <= 20; seed++) {
      fxsrand(seed);
      RandomizeLand(0);
      EXPECT_EQ(landgeo[0].terrain, c.terrain);
      EXPECT_EQ(land[0].scales[SC_COLD], 0);
      EXPECT_FALSE(issnow(0) || israin(0));
    }
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the window may be open
  EXPECT_EXIT(RandomizeLand(-1), testing::ExitedWithCode(1), "rndlnd");
}

TEST_F(TitleCamera, SnowFallsOverTheField) {
  landgeo[0].terrain = TER_FOREST;
  weathersnow = 1;
  clearwp();
  battleweather(16);
  EXPECT_EQ(wpkind.sprite, 73);
  EXPECT_EQ(wphigh, 15);  // one speck per ms
  for (int32_t i = 0; i <= wphigh; i++) {
    EXPECT_GE(wps[i].x, 20 - 50);
    EXPECT_LE(wps[i].x, 20 + 50);
    EXPECT_GE(wps[i].y, 11);
  }
  weathersnow = 0;
  clearwp();
  battleweather(16);
  EXPECT_EQ(wphigh, -1);
}

}  // namespace
