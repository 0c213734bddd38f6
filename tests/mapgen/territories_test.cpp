// Territory division, border smoothing, fitting heights to the province's
// kind and border drawing.
#include <gtest/gtest.h>

#include "foundation/random.h"
#include "game/records_land.h"
#include "game/settings.h"
#include "mapgen/capitals.h"
#include "mapgen/territories.h"
#include "mapgen/workmap.h"
#include "tests/mapgen/rmgfixture.h"

namespace {

// With a single province there is no rival owner, so division has to fill the whole map and
// smoothing has nothing to change.
TEST(RmgTerritory, OneProvinceTakesEveryPixelAndKeepsThem) {
  rmgmap(60, 40, 200.0f);
  rmgheights(0, 0, 29, 39, 0.0f);  // half water: the land province must take it too
  rmgprov(1, 45, 20, 0);
  seedrandom(3);
  dividemap(0, 1);
  prettifyborders(3, 0);
  for (int32_t i = 0; i < 60 * 40; i++) ASSERT_EQ(ownermap[i], 1) << i;
}

TEST(RmgTerritory, SeaProvincesGrowOnlyOverWater) {
  rmgmap(60, 40, 200.0f);
  rmgheights(0, 0, 9, 39, 0.0f);
  rmgprov(1, 5, 20, TER_SEA);
  // growstep is called without dividemap, so the centre pixel is given to the province by hand as
  // the start of its growth. Water covers columns 0 to 9, 400 pixels, of which more than 100 must
  // be taken.
  rmgowners(5, 20, 5, 20, 1);
  seedrandom(4);
  for (int32_t k = 0; k < 3000; k++) growstep();
  int32_t owned = 0;
  for (int32_t y = 0; y < 40; y++)
    for (int32_t x = 0; x < 60; x++)
      if (getowner(x, y) == 1) {
        owned++;
        ASSERT_LT(x, 10) << x << "," << y;
      }
  EXPECT_GT(owned, 100);
}

TEST(RmgTerritory, SmoothingNeedsFiveOfNine) {
  // Rows of the 3 x 3 block around (1, 1), the rest of the map province 3.
  struct {
    // Row by row, so entry 4 is the pixel under test. In the third case four entries agree with
    // it, one too few, and the last differing entry is the 4 at the end. It wins although 2 occurs
    // more often: this is no majority vote.
    int32_t block[9];
    int32_t want;
  } cases[] = {{{1, 1, 1, 1, 1, 2, 2, 2, 2}, 1},  // five agree
               {{1, 1, 1, 2, 1, 2, 2, 2, 2}, 2},  // four: the last differing one
               {{2, 4, 1, 1, 1, 1, 2, 2, 4}, 4}};
  for (const auto &c : cases) {
    rmgmap(6, 6, 200.0f);
    rmgowners(0, 0, 5, 5, 3);
    for (int32_t i = 0; i < 9; i++) ownermap[(i / 3) * 6 + i % 3] = (int16_t)c.block[i];
    prettifyborders(1, 0);
    EXPECT_EQ(getowner(1, 1), c.want) << c.block[3];
  }
}

// A land province needs land / 4 >= water / 3: 300 to 400 gives 75 against 133 and changes, 400 to
// 300 gives 100 against 100 and stays. A sea province may keep land up to a tenth of its water, so
// 99 of 1000 stays and 101 does not.
TEST(RmgTerritory, ExtraSeaWaterFitsHeightsToTheKind) {
  struct {
    uint32_t terrain;
    int32_t land, water;
    bool changes;
  } cases[] = {{0, 300, 400, true}, {TER_SEA, 99, 1000, false}, {TER_SEA, 101, 1000, true}, {0, 400, 300, false}};
  for (const auto &c : cases) {
    rmgmap(100, 20, 99.8f);
    rmgowners(0, 0, 99, 19, 2);
    const int32_t all = c.land + c.water;
    for (int32_t i = 0; i < all; i++) {
      ownermap[i] = 1;
      heights[i] = i < c.land ? 100.2f : 99.8f;
    }
    rmgprov(1, 0, 0, c.terrain);
    rmgprov(2, 99, 19, TER_SEA);
    extraseawater(0);
    int32_t land, sea;
    provarea(1, &land, &sea);
    EXPECT_EQ(heights[0] != 100.2f, c.changes) << c.land << "/" << c.water;
    if (c.terrain & TER_SEA) {
      EXPECT_LE(land, sea / 10);
    } else {
      EXPECT_GE(land / 4, sea / 3);
    }
  }
}

// Of two touching columns only the left one is the border here: column 9, not 10. From column 7 it
// is 2 pixels away; from column 4 it is 5, outside the radius of 3.
TEST(RmgTerritory, BordersWrapAndWidthZeroDrawsNone) {
  rmgmap(20, 10, 200.0f);
  rmgowners(0, 0, 9, 9, 1);
  rmgowners(10, 0, 19, 9, 2);
  EXPECT_TRUE(isborder(9, 3));
  EXPECT_FALSE(isborder(10, 3));
  EXPECT_FALSE(isborder(19, 3));  // limited, not wrapped
  wrapew = 1;
  EXPECT_TRUE(isborder(19, 3));
  EXPECT_EQ(borderdist(7, 3, 3), 2.0f);
  EXPECT_GT(borderdist(4, 3, 3), 9.0f);  // beyond r: more than r²
  struct {
    int32_t width;
    bool drawn;
  } cases[] = {{0, false}, {100, true}};
  // The picture is repainted for each case because drawing darkens it in place.
  for (const auto &c : cases) {
    rmgpicture(100, 100, 100, 255);
    capdist = 60.0f;
    rmborderwidth = c.width;
    drawborders(0);
    EXPECT_EQ(rmgpixel(9, 3)[0] < 100, c.drawn) << c.width;
    EXPECT_EQ(rmgpixel(4, 3)[0], 100);
  }
}

}  // namespace
