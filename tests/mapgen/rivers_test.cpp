// Rivers along land borders that reach the water, and the clean-up of links
// whose provinces touch only through water or only through land.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/random.h"
#include "game/provlinks.h"
#include "game/records_land.h"
#include "game/rules_predicates.h"
#include "mapgen/rivers.h"
#include "mapgen/workmap.h"
#include "tests/mapgen/rmgfixture.h"
#include "worldmap/nbors.h"

namespace {

void rvlink(int32_t a, int32_t b) {
  addnbor(a, b);
  addnbor(b, a);
}

// 1 (x 0..30) | 2 (x 31..59) over 40 rows of land at 200; rows from
// wetfrom on are water along the border (x 26..35).
void rvpair(uint32_t terrain, int32_t wetfrom) {
  rmgmap(60, 40, 200.0f);
  rmgowners(0, 0, 30, 39, 1);
  rmgowners(31, 0, 59, 39, 2);
  rmgprov(1, 15, 20, terrain);
  rmgprov(2, 45, 20, terrain);
  if (wetfrom < 40) rmgheights(26, wetfrom, 35, 39, 50.0f);
  rvlink(1, 2);
}

TEST(RmgRivers, RiversNeedWaterAndALandBorder) {
  // capdist 40: a river needs a sampled land border of 40 x 0.05 = 2, one row.
  struct {
    int32_t part, wetfrom;
    bool river;
  } cases[] = {{0, 20, false}, {1000, 40, false}, {1000, 0, false}, {1000, 1, true}, {1000, 38, true}};
  for (const auto &c : cases) {
    rvpair(0, c.wetfrom);
    capdist = 40.0f;
    seedrandom(3);
    const int32_t before = randpos;
    rivers(c.part, 0);
    EXPECT_EQ((getnborspec(1, 2) & BORDER_RIVER) != 0, c.river) << c.part << " " << c.wetfrom;
    EXPECT_EQ(getnborspec(1, 2), getnborspec(2, 1));
    if (c.part == 0) {
      EXPECT_EQ(randpos, before) << "no attempt, no draw";
    }
    // The channel runs below the sea level along the land part of the border.
    EXPECT_EQ(getheight(30, 0) < sealevel, c.river || c.wetfrom == 0) << c.wetfrom;
  }
  // A channel of width 0 is its centre pixel at the full depth, never undefined.
  rvpair(0, 40);
  riverdisc(10, 10, 0);
  EXPECT_FLOAT_EQ(getheight(10, 10), sealevel - 10.0f);
  EXPECT_FLOAT_EQ(getheight(11, 10), 200.0f);
}

TEST(RmgRivers, AtMostTwoRiverBordersAndNeverTwoAlreadyJoined) {
  // Provinces 3..6 lie outside the picture; only their links count.
  struct {
    int32_t rivers1, rivers2;
    bool can;
  } cases[] = {{0, 0, true}, {1, 0, true}, {0, 1, true}, {1, 1, false}, {2, 0, false}, {0, 2, false}};
  for (const auto &c : cases) {
    rvpair(0, 20);
    for (int32_t l = 3; l <= 6; l++) rmgprov(l, 0, 0, 0);
    for (int32_t k = 0; k < c.rivers1; k++) rvlink(1, 3 + k), setnborspec(1, 3 + k, BORDER_RIVER);
    for (int32_t k = 0; k < c.rivers2; k++) rvlink(2, 5 + k), setnborspec(2, 5 + k, BORDER_RIVER);
    EXPECT_EQ(canriver(1, 2), c.can) << c.rivers1 << " " << c.rivers2;
  }
}

TEST(RmgRivers, BordersOnlyThroughWaterBecomeRiversOrGo) {
  // The whole border is water: 39 sampled water pixels (rows 0..38).
  struct {
    uint32_t terrain;
    float capdist;
    bool linked;
    int32_t spec;
  } cases[] = {{0, 39.0f, true, BORDER_RIVER}, {0, 40.0f, false, 0}, {TER_SEA, 40.0f, true, 0}};
  for (const auto &c : cases) {
    rvpair(c.terrain, 0);
    capdist = c.capdist;
    EXPECT_EQ(landborderlen(1, 2), 0);
    EXPECT_EQ(seaborderlen(1, 2), 39);
    riverborders(0);
    chopseaborders(0);
    EXPECT_EQ(isnbor(1, 2), c.linked) << c.capdist;
    EXPECT_EQ(isnbor(2, 1), c.linked);
    EXPECT_EQ(getnborspec(1, 2), c.spec);
  }
  // Two sea provinces that touch only through land stop being neighbours.
  rvpair(TER_SEA, 40);
  EXPECT_EQ(landborderlen(1, 2), 2 * 39);
  chopseaborders(0);
  EXPECT_FALSE(isnbor(1, 2));
  EXPECT_FALSE(isnbor(2, 1));
}

}  // namespace
