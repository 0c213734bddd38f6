// Capital placement, reading order, centring and size classes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_land.h"
#include "game/settings.h"
#include "mapgen/capitals.h"
#include "mapgen/workmap.h"
#include "tests/mapgen/rmgfixture.h"

namespace {

// Checks the placing, sorting, centring and sizing of capitals on hand-painted maps. A test lays
// out a map with the fixture, adjusts global settings, seeds the generator where draws matter,
// runs the step and reads the result from the shared landgeo records, numbered from 1. That state
// is global, so every scenario starts from a new map. Distances are compared squared, in whole
// numbers, so no rounding blurs a limit.
int64_t capd2(int32_t a, int32_t b) {
  const int64_t dx = landgeo[a].x - landgeo[b].x, dy = landgeo[a].y - landgeo[b].y;
  return dx * dx + dy * dy;
}

TEST(RmgCapitals, DistancesFollowTheMapSizeAndSeaPart) {
  dbglevel = 1;
  struct {
    float realsea;
    const char *line;
  } cases[] = {{0.0f, "mindist 49  minseadist 196\n"}, {0.6f, "mindist 44  minseadist 176\n"}};
  for (const auto &c : cases) {
    rmgmap(1600, 1200, 200.0f);
    rmgheights(800, 0, 1599, 1199, 0.0f);  // the east half is water
    realseapart = c.realsea;
    seedrandom(5);
    dbgreset();
    placecapitals(37, 0, 150);
    const std::string log = rmglogtext();
    ASSERT_NE(log.find(c.line), std::string::npos) << log;
    ASSERT_EQ(log.find("trouble"), std::string::npos);
    ASSERT_EQ(landcount, 150);
    // The limits match the logged line: 49 between any two capitals and 4 x 49 = 196 between two
    // at sea, or 44 and 176 with a sea part of 0.6.
    const int64_t mind = c.realsea > 0 ? 44 : 49;
    int32_t seas = 0;
    for (int32_t a = 1; a <= 150; a++) {
      const int32_t sea = (landgeo[a].terrain & TER_SEA) != 0;
      seas += sea;
      EXPECT_EQ(sea, landgeo[a].x >= 800) << a;
      // The probe square never mixes land and water.
      EXPECT_GT(std::abs(landgeo[a].x - 800), (int32_t)(mind / 4) - 1) << a;
      for (int32_t b = 1; b < a; b++) {
        EXPECT_GE(capd2(a, b), mind * mind) << a << " " << b;
        if (sea && (landgeo[b].terrain & TER_SEA)) {
          EXPECT_GE(capd2(a, b), (4 * mind) * (4 * mind)) << a << " " << b;
        }
      }
    }
    EXPECT_GT(seas, 0);
  }
}

TEST(RmgCapitals, FirstCandidateStandsAndTerrainFollowsTheGround) {
  rmgmap(400, 300, 500.0f);  // land above the mountain level everywhere
  seedrandom(77);
  // Predicts the first candidate with the same two draws, x before y; the margin of 37 on both
  // sides takes 74 off each range. Seeding again lets placecapitals repeat them, so an extra draw
  // ahead of the position would fail here.
  const int32_t x = random(400 - 74) + 37, y = random(300 - 74) + 37;
  seedrandom(77);
  placecapitals(37, 0, 1);
  EXPECT_EQ(landgeo[1].x, x);
  EXPECT_EQ(landgeo[1].y, y);
  for (int32_t imp : {1, 0}) {
    rmgmap(400, 300, 500.0f);
    // These parts push the choice to farm wherever the ground does not make a mountain, so the
    // same heights must give farms with impassable 1 and mountains with 0.
    rmforestpart = -100;
    rmfarmpart = 1000;
    impassable = imp;
    placecapitals(37, 0, 10);
    for (int32_t l = 1; l <= 10; l++) {
      EXPECT_EQ((landgeo[l].terrain & TER_MOUNTAIN) != 0, imp == 0) << l;
      EXPECT_EQ((landgeo[l].terrain & TER_FARM) != 0, imp == 1) << l;
    }
  }
  rmgmap(400, 300, 10.0f);  // all water, half of it deep
  seasize = 1.0f;
  rmgheights(0, 0, 399, 149, 60.0f);
  placecapitals(37, 0, 3);
  for (int32_t l = 1; l <= 3; l++) {
    EXPECT_TRUE(landgeo[l].terrain & TER_SEA);
    EXPECT_EQ((landgeo[l].terrain & TER_DEEPSEA) != 0, landgeo[l].y >= 150) << l;
  }
}

TEST(RmgCapitals, NeighbourListsOfAnEarlierMapChangeNothing) {
  auto place = [](int32_t stale) {
    rmgmap(600, 400, 200.0f);
    rmgheights(300, 0, 599, 399, 0.0f);
    if (stale)  // lists left by an earlier map: each province beside the ones numbered next to it
      for (int32_t l = 2; l < 30; l++) {
        landgeo[l].nbr[0] = (int16_t)(l - 1);
        landgeo[l].nbr[1] = (int16_t)(l + 1);
      }
    // The same seed in both runs leaves the stale lists as the only difference, so unequal terrain
    // strings would mean that placement reads neighbours.
    seedrandom(31);
    placecapitals(37, 0, 30);
    std::string terrains;
    for (int32_t l = 1; l <= 30; l++) terrains += std::to_string(landgeo[l].terrain) + " ";
    return terrains;
  };
  EXPECT_EQ(place(1), place(0));
}

TEST(RmgCapitals, TooManyProvincesForTheAreaStop) {
  rmgmap(100, 100, 200.0f);
  // The margin leaves 26 x 26 = 676 positions, fewer than the 1495 provinces. gtest runs the call
  // in a child process, so its exit does not end the test run.
  EXPECT_EXIT(placecapitals(37, 0, 1495), testing::ExitedWithCode(1), "maparea too small for 1495 provinces");
}

TEST(RmgCapitals, SortingAndCentring) {
  rmgmap(100, 60, 200.0f);
  rmgprov(1, 10, 5, TER_FOREST);
  rmgprov(2, 3, 5, TER_SEA);
  rmgprov(3, 0, 2, 0);
  sortprovs();
  // Ordered by y first, then x: (3, 5) comes before (10, 5), and the terrain moves along with the
  // position.
  const int32_t want[3][3] = {{0, 2, 0}, {3, 5, TER_SEA}, {10, 5, TER_FOREST}};
  for (int32_t l = 1; l <= 3; l++) {
    EXPECT_EQ(landgeo[l].x, want[l - 1][0]);
    EXPECT_EQ(landgeo[l].y, want[l - 1][1]);
    EXPECT_EQ(landgeo[l].terrain, (uint32_t)want[l - 1][2]);
  }
  int32_t bx, by;
  EXPECT_EXIT(FC(0, &bx, &by), testing::ExitedWithCode(1), "FC: bad lnr");

  // Province 1 straddles the east-west seam, province 2 is a block whose
  // middle is the centre of province 3, province 4 lies on water.
  rmgmap(90, 60, 200.0f);
  wrapew = 1;
  // Province 5 has to fill the map first, as the later rectangles overwrite it; likewise 3 takes
  // its single pixel out of 2.
  rmgowners(0, 0, 89, 59, 5);
  rmgowners(0, 10, 5, 20, 1);
  rmgowners(80, 10, 89, 20, 1);
  rmgowners(30, 30, 50, 40, 2);
  rmgowners(40, 35, 40, 35, 3);
  rmgowners(60, 40, 70, 50, 4);
  rmgprov(1, 2, 15, 0);
  rmgprov(2, 31, 31, 0);
  rmgprov(3, 40, 35, 0);
  rmgprov(4, 61, 41, TER_SEA);
  rmgprov(5, 20, 50, 0);
  int32_t fx[6], fy[6];
  for (int32_t l = 1; l <= 5; l++) FC(l, &fx[l], &fy[l]);
  // Columns 80 to 89 count as -10 to -1 beside 0 to 5, which averages -40 / 16 = -2.5.
  EXPECT_LT(fx[1], 0);  // unwrapped positions averaged: left of the seam
  EXPECT_EQ(fy[1], 15);
  const int16_t before[6][2] = {{0, 0}, {2, 15}, {31, 31}, {40, 35}, {61, 41}, {20, 50}};
  centercapitals(0);
  for (int32_t l = 1; l <= 5; l++) {
    int32_t x = fx[l], y = fy[l];
    wrapclamp(&x, &y);
    const bool moves = l == 1 || l == 5;  // 2 would land on 3's centre, sea 4 would stand on land
    // Looks through all five records, so a renumbering of the capitals during centring would not
    // matter.
    bool found = false;
    for (int32_t k = 1; k <= 5; k++)
      if (landgeo[k].x == (moves ? x : before[l][0]) && landgeo[k].y == (moves ? y : before[l][1])) found = true;
    EXPECT_TRUE(found) << l;
  }
}

TEST(RmgCapitals, SizesAgainstTheAverageOfTheirKind) {
  rmgmap(100, 10, 200.0f);
  rmgowners(0, 0, 9, 9, 1);    // 100 pixels
  rmgowners(10, 0, 39, 9, 2);  // 300
  rmgowners(40, 0, 99, 9, 3);  // 600: average 333
  rmgprov(1, 5, 5, 0);
  rmgprov(2, 20, 5, 0);
  rmgprov(3, 70, 5, 0);
  calcsizes(0);  // no sea province: no sea average, no sea comparison
  EXPECT_EQ(rmglandcount, 3);
  EXPECT_EQ(avgseasize, 0.0f);
  EXPECT_EQ(landgeo[1].terrain & (TER_SMALL | TER_LARGE), (uint32_t)TER_SMALL);
  EXPECT_EQ(landgeo[2].terrain & (TER_SMALL | TER_LARGE), 0u);
  EXPECT_EQ(landgeo[3].terrain & (TER_SMALL | TER_LARGE), (uint32_t)TER_LARGE);
  // provarea stops after five rows without the province, also with boxes.
  rmgmap(10, 20, 200.0f);
  // Rows 0 to 2 hold 10 + 10 + 5 = 25 pixels, and row 0 becomes water below: 10 sea, 15 land.
  rmgowners(0, 0, 9, 1, 1);
  rmgowners(0, 8, 9, 8, 1);  // after 5 empty rows: not counted
  rmgowners(0, 2, 4, 2, 1);
  rmgheights(0, 0, 9, 0, 0.0f);
  for (int32_t boxed : {0, 1}) {
    provboxes(boxed);
    int32_t land, sea;
    EXPECT_EQ(provarea(1, &land, &sea), 25);
    EXPECT_EQ(land, 15);
    EXPECT_EQ(sea, 10);
  }
  provboxes(0);
}

}  // namespace
