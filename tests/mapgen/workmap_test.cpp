// The working map: clamped reads, wrapping, pixel writes that keep pure
// white for the capital markers, size changes and the water fraction.
#include <gtest/gtest.h>

#include "game/records_land.h"
#include "mapgen/workmap.h"
#include "tests/mapgen/rmgfixture.h"

namespace {

TEST(RmgWorkMap, ReadsAreLimitedAndWrapsGoOnePeriod) {
  rmgmap(100, 50, 1.0f);
  heights[49 * 100 + 0] = 7.0f;
  ownermap[0] = 3;
  EXPECT_EQ(getheight(-5, 53), 7.0f);
  EXPECT_EQ(getowner(-1, 0), 0);
  EXPECT_EQ(getowner(0, 0), 3);
  struct {
    int32_t wrap, x, want;
  } cases[] = {{1, -1, 99}, {1, 100, 0}, {1, -150, 0}, {1, 250, 99}, {0, -1, 0}, {0, 100, 99}, {1, 42, 42}};
  for (const auto &c : cases) {
    wrapew = c.wrap;
    int32_t x = c.x, y = 7;
    wrapclamp(&x, &y);
    EXPECT_EQ(x, c.want) << c.wrap << " " << c.x;
    EXPECT_EQ(y, 7);
  }
}

TEST(RmgWorkMap, PixelWritesNeverMakePureWhite) {
  rmgmap(4, 4, 1.0f);
  rmgpicture(10, 20, 30, 200);
  struct {
    int32_t r, g, b;
    uint8_t want[3];
  } puts[] = {{300, 0, 0, {255, 0, 0}}, {-1, 5, 5, {0, 5, 5}}, {255, 255, 255, {254, 254, 254}},
              {400, 300, 256, {254, 254, 254}}, {255, 255, 254, {255, 255, 254}}};
  for (const auto &c : puts) {
    putpixel(1, 1, c.r, c.g, c.b, 9);
    for (int32_t k = 0; k < 3; k++) EXPECT_EQ(rmgpixel(1, 1)[k], c.want[k]) << c.r << " " << c.g << " " << c.b;
    EXPECT_EQ(rmgpixel(1, 1)[3], 9);
  }
  putpixel(-1, 0, 1, 1, 1, 1);  // outside: dropped
  putpixel(4, 0, 1, 1, 1, 1);
  blendpixel(2, 2, 255, 255, 255, 0);
  EXPECT_EQ(rmgpixel(2, 2)[0], 10);
  EXPECT_EQ(rmgpixel(2, 2)[3], 200);
  blendpixel(2, 2, 255, 255, 255, 255);
  EXPECT_EQ(rmgpixel(2, 2)[0], 254);
  blendpixel(2, 2, 0, 0, 0, 128);  // (254 x 127) / 255, toward zero
  EXPECT_EQ(rmgpixel(2, 2)[1], 126);
  rmgprov(1, 3, 3, 0);
  rmgprov(2, 4, 0, 0);  // outside the picture: no marker
  markcapitals();
  for (int32_t k = 0; k < 4; k++) EXPECT_EQ(rmgpixel(3, 3)[k], 255);
  EXPECT_EQ(rmgpixel(3, 0)[0], 10);
}

TEST(RmgWorkMap, HalvingAndDoublingMoveEveryArrayAndCentre) {
  rmgmap(101, 101, 0.0f);
  rmgpicture(254, 254, 254, 255);
  // A near-white block whose rounded average is white stays off-white.
  for (int32_t i : {0, 1, 101}) mapimage[i * 4] = mapimage[i * 4 + 1] = mapimage[i * 4 + 2] = 255;
  heights[0] = 5.0f;
  heights[1] = 9.0f;
  ownermap[101 + 1] = 4;
  rmgprov(1, 99, 51, 0);
  rmgprov(2, -3, 7, 0);
  capdist = 8.0f;
  halvemap();
  EXPECT_EQ(mapw, 50);
  EXPECT_EQ(maph, 50);
  EXPECT_EQ(rmgpixel(0, 0)[0], 254);
  EXPECT_EQ(heights[0], 5.0f);  // the block's top-left value
  EXPECT_EQ(ownermap[0], 0);
  EXPECT_EQ(landgeo[1].x, 49);
  EXPECT_EQ(landgeo[1].y, 25);
  EXPECT_EQ(landgeo[2].x, -1);  // toward zero
  EXPECT_EQ(capdist, 4.0f);
  heights[1] = 3.0f;
  doublemap();
  EXPECT_EQ(mapw, 100);
  EXPECT_EQ(heights[2], 3.0f);
  EXPECT_EQ(heights[3], 3.0f);
  EXPECT_EQ(heights[100 + 3], 3.0f);
  EXPECT_EQ(heights[4], 0.0f);
  EXPECT_EQ(landgeo[1].x, 98);
  EXPECT_EQ(capdist, 8.0f);
}

TEST(RmgWorkMap, SeamBlendingAndWaterFraction) {
  rmgmap(9, 6, 0.0f);
  for (int32_t y = 0; y < 6; y++)
    for (int32_t x = 0; x < 9; x++) heights[y * 9 + x] = (float)(x + 10 * y);
  wrapheightsew();  // n = 3: column 0 takes the last column, column 2 two thirds of its own
  EXPECT_EQ(getheight(0, 1), 18.0f);
  EXPECT_FLOAT_EQ(getheight(2, 1), 2.0f / 3.0f * 12.0f + 1.0f / 3.0f * 16.0f);
  EXPECT_EQ(getheight(8, 1), 18.0f);
  wrapheightsns();
  EXPECT_EQ(getheight(4, 0), getheight(4, 5));
  EXPECT_EQ(waterpart(-1.0f), 0.0f);
  EXPECT_EQ(waterpart(1000.0f), 1.0f);
  // The sample: columns 0, 2, 4, 6, 8 of rows 0 and 4.
  rmgmap(9, 6, 0.0f);
  rmgheights(0, 0, 8, 3, 200.0f);
  rmgheights(1, 4, 1, 4, 200.0f);  // an odd column is not sampled
  EXPECT_FLOAT_EQ(waterpart(100.0f), 0.5f);
}

}  // namespace
