// Neighbours from shared border pixels, cave edges and the edge lighting.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/random.h"
#include "game/records_land.h"
#include "mapgen/rmgnbors.h"
#include "mapgen/workmap.h"
#include "tests/mapgen/rmgfixture.h"
#include "worldmap/nbors.h"

namespace {

bool linked(int32_t a, int32_t b) {
  for (int32_t i = 0; i < 20 && landgeo[a].nbr[i] >= 1; i++)
    if (landgeo[a].nbr[i] == b) return true;
  return false;
}

TEST(RmgNbors, SharedBorderPixelsMakeNeighbours) {
  // 1 | 2 side by side over `rows` rows; 3 touches 2 at one corner; 4 and 5
  // meet only across the north-south seam.
  struct {
    int32_t rows, wrapns;
    bool n12, n45;
  } cases[] = {{8, 0, false, false}, {10, 0, true, false}, {10, 1, true, true}};
  for (const auto &c : cases) {
    rmgmap(40, 30, 200.0f);
    wrapns = c.wrapns;
    rmgowners(0, 0, 39, 29, 6);
    rmgowners(0, 10, 4, 10 + c.rows - 1, 1);
    rmgowners(5, 10, 9, 10 + c.rows - 1, 2);
    rmgowners(10, 20, 14, 24, 3);
    rmgowners(20, 0, 29, 0, 4);
    rmgowners(20, 29, 29, 29, 5);
    for (int32_t l = 1; l <= 6; l++) rmgprov(l, 0, 0, 0);
    seedrandom(1);
    rmgnbors(0);
    EXPECT_EQ(linked(1, 2), c.n12) << c.rows;
    EXPECT_EQ(linked(2, 1), c.n12);
    EXPECT_FALSE(linked(2, 3));
    EXPECT_EQ(linked(4, 5), c.n45) << c.wrapns;
    for (int32_t a = 1; a <= 6; a++)
      for (int32_t b = 1; b <= 6; b++) EXPECT_EQ(linked(a, b), linked(b, a)) << a << "-" << b;
  }
}

TEST(RmgNbors, CavesGetEdgeMountainsAndFewEntrances) {
  // Cave 5 in the middle of a 3 x 3 block of provinces: 2, 4, 6 and 8
  // share long borders with it, 9 a short one through a spur of the cave.
  rmgmap(90, 90, 200.0f);
  for (int32_t i = 0; i < 9; i++) rmgowners((i % 3) * 30, (i / 3) * 30, (i % 3) * 30 + 29, (i / 3) * 30 + 29, i + 1);
  rmgowners(60, 60, 60, 75, 5);
  for (int32_t l = 1; l <= 9; l++) rmgprov(l, 0, 0, l == 5 ? (uint32_t)TER_CAVE : 0u);
  capdist = 40.0f;  // 0.3 x 40 = 12 sampled pixels
  seedrandom(8);
  rmgnbors(0);
  countnborpix(5);
  for (int32_t q : {2, 4, 6, 8}) {
    EXPECT_GT(nborpix[q], 12) << q;
    EXPECT_TRUE(landgeo[q].terrain & TER_BORDERMOUNT) << q;
  }
  EXPECT_GE(nborpix[9], 5);
  EXPECT_LE(nborpix[9], 12);
  EXPECT_FALSE(landgeo[9].terrain & TER_BORDERMOUNT);
  EXPECT_FALSE(linked(5, 1));  // a corner only
  // The first cave handled keeps at most 1 + 4 neighbours.
  EXPECT_LE(countnbors(5), 5);
  for (int32_t i = 0; i < countnbors(5); i++) EXPECT_TRUE(linked(landgeo[5].nbr[i], 5));
}

TEST(RmgNbors, EdgeLightingDarkensAndFadesOnlyOpenEdges) {
  struct {
    int32_t ew, ns;
  } cases[] = {{1, 1}, {0, 1}, {0, 0}};
  for (const auto &c : cases) {
    rmgmap(80, 60, 200.0f);
    rmgpicture(200, 200, 200, 255);
    csrand(5);
    lightedges(25, 0, c.ew, c.ns);
    const uint8_t *corner = rmgpixel(0, 30), *top = rmgpixel(40, 0), *mid = rmgpixel(40, 30);
    EXPECT_EQ(corner[0] == 0 && corner[3] == 0, c.ew == 1);  // full black, faded out
    EXPECT_EQ(top[0] == 0 && top[3] == 0, c.ns == 1);
    EXPECT_EQ(mid[0], 200);
    EXPECT_EQ(mid[3], 255);
    // Deeper than the widest band: untouched.
    EXPECT_EQ(rmgpixel(26, 30)[0], 200);
    EXPECT_EQ(rmgpixel(19, 30)[3], 255);
  }
  // Width 25: the faded band starts at 255 - 42 from depth h = 12 on.
  rmgmap(80, 60, 200.0f);
  rmgpicture(200, 200, 200, 255);
  lightedges(25, 0, 1, 0);
  EXPECT_EQ(rmgpixel(12, 0)[3], 255 - 42);
  EXPECT_EQ(rmgpixel(13, 0)[3], 255);
}

}  // namespace
