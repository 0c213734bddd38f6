// The decoration painting and the planting phase: pictures scattered over
// provinces, farm grids, site markers, border mountains and their rocks.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/random.h"
#include "game/provlinks.h"
#include "game/records_land.h"
#include "game/settings.h"
#include "mapgen/decorations.h"
#include "mapgen/mapfilewrite.h"
#include "mapgen/plantforests.h"
#include "mapgen/workmap.h"
#include "tests/mapgen/rmgfixture.h"
#include "worldmap/nbors.h"

namespace {

// Province 1 is the left half (x 0..39) of a 80 x 40 land map, 2 the right.
void dcmap(float height) {
  rmgmap(80, 40, height);
  rmgowners(0, 0, 39, 39, 1);
  rmgowners(40, 0, 79, 39, 2);
  rmgprov(1, 20, 20, 0);
  rmgprov(2, 60, 20, 0);
  rmgpicture(100, 100, 100, 255);
  clearmapsprites();
  highmountborder = -1;
}

TEST(RmgPainting, ScatterCases) {
  struct {
    const char *what;
    float height;
    int32_t count, spread, tolerance, kind;
    int32_t records;  // -1: some, all inside province 1 and on land
  } cases[] = {
      {"count 0", 200.0f, 0, 40, 0, 0, 0},
      {"kind 1 in the sea", 50.0f, 5, 40, 0, 1, 5},
      {"kind 0 in the sea", 50.0f, 5, 40, 0, 0, 0},
      {"tolerance 0", 200.0f, 400, 36, 0, 0, -1},  // half of the square in province 2
  };
  for (const auto &c : cases) {
    dcmap(c.height);
    seedrandom(11);
    csrand(11);
    const int32_t before = randpos;
    scattersprites(c.count, 1, 40, 20, c.spread, 7, 6, c.tolerance, c.kind);
    if (c.records >= 0) {
      EXPECT_EQ(highmapsprite + 1, c.records) << c.what;
    } else {
      EXPECT_GT(highmapsprite, 20) << c.what;
      for (int32_t i = 0; i <= highmapsprite; i++) {
        EXPECT_EQ(getowner(mapsprites[i].x, mapsprites[i].y), 1) << c.what << " " << mapsprites[i].x;
        EXPECT_GE(getheight(mapsprites[i].x, mapsprites[i].y), sealevel);
      }
    }
    if (c.count == 0) {
      EXPECT_EQ(randpos, before) << "no draw";
    }
  }
  // --mapnospr: nothing at all.
  dcmap(200.0f);
  rmnospr = 1;
  scattersprites(10, 1, 20, 20, 10, 7, 6, 0, 1);
  paintfarm(1, 20, 20, 10, 3, 37, 6, 0);
  EXPECT_EQ(highmapsprite, -1);
  rmnospr = 0;
}

TEST(RmgPainting, SiteMarkersClearEarlierTreesAndFarmsMakeGrids) {
  dcmap(200.0f);
  addmapsprite(20, 20, 25, 5, 0);  // under the marker
  addmapsprite(27, 20, 25, 5, 0);  // 7 away: inside 0.4 x 20 = 8
  addmapsprite(29, 20, 25, 5, 0);  // 9 away: outside
  seedrandom(5);
  scattersprites(1, 1, 20, 20, 0, 44, 20, 0, 1);  // the earth site marker, exactly at (20, 20)
  ASSERT_EQ(highmapsprite, 3);
  EXPECT_EQ(mapsprites[0].picture, -1);
  EXPECT_EQ(mapsprites[1].picture, -1);
  EXPECT_EQ(mapsprites[2].picture, 25);
  EXPECT_EQ(mapsprites[3].picture, 44) << "not itself";
  struct {
    int32_t fields, records;
  } farms[] = {{1, 2}, {3, 8}, {4, 15}};
  for (const auto &f : farms) {
    dcmap(200.0f);
    paintfarm(1, 20, 20, 10, f.fields, 37, 6, 0);
    EXPECT_EQ(highmapsprite + 1, f.records) << f.fields;
    for (int32_t i = 0; i <= highmapsprite; i++) EXPECT_EQ(mapsprites[i].picture, 37);
  }
}

TEST(RmgPainting, NearMountBorderLooksAlongTheAxes) {
  // Mountain province 1 at x 0..39; 2 beside it at x 40..
  struct {
    int32_t x, d;
    uint32_t ter2;
    bool listed, near;
  } cases[] = {
      {39, 0, TER_MOUNTAIN, true, true},   // d 0 looks at distance 1
      {38, 0, TER_MOUNTAIN, true, false},  // 2 away
      {38, 2, TER_MOUNTAIN, true, true},
      {36, 8, TER_MOUNTAIN, true, true},   // half of 8 reaches 40
      {39, 0, 0, true, false},             // not a mountain
      {39, 0, TER_MOUNTAIN, false, false}, // not listed
  };
  for (const auto &c : cases) {
    dcmap(200.0f);
    landgeo[1].terrain = TER_MOUNTAIN;
    landgeo[2].terrain = c.ter2;
    if (c.listed) {
      mountborders[0][0] = 2, mountborders[0][1] = 1;
      highmountborder = 0;
    }
    EXPECT_EQ(nearmountborder(c.x, 20, c.d), c.near) << c.x << " " << c.d;
  }
  EXPECT_FALSE(nearmountborder(-1, 20, 1));
}

// A grid of n x n land provinces of s x s pixels, each linked to the four
// beside it; none is coastal.
void dcgrid(int32_t n, uint32_t terrain, int32_t s = 4) {
  rmgmap(s * n, s * n, 200.0f);
  clearmapsprites();
  for (int32_t r = 0; r < n; r++)
    for (int32_t c = 0; c < n; c++) {
      const int32_t l = r * n + c + 1;
      rmgowners(s * c, s * r, s * c + s - 1, s * r + s - 1, l);
      rmgprov(l, s * c + s / 2, s * r + s / 2, terrain);
      if (c > 0) addnbor(l, l - 1), addnbor(l - 1, l);
      if (r > 0) addnbor(l, l - n), addnbor(l - n, l);
    }
  rmgpicture(100, 100, 100, 255);
}

int32_t dcmountains() {
  int32_t m = 0;
  for (int32_t l = 1; l <= landcount; l++) m += (landgeo[l].terrain & TER_MOUNTAIN) != 0;
  return m;
}

TEST(RmgPlanting, BorderMountainCases) {
  struct {
    const char *what;
    int32_t impassable, target, nospr;
    bool mountains;
  } cases[] = {
      {"impassable 0", 0, 20, 0, false},
      {"mountain part 0", 1, 0, 0, false},
      {"raised", 1, 20, 0, true},
      {"raised without sprites", 1, 20, 1, true},
  };
  std::string raised[2];
  for (const auto &c : cases) {
    dcgrid(10, 0);
    impassable = c.impassable;
    mountborderstarget = c.target;
    rmnospr = c.nospr;
    seedrandom(17);
    csrand(17);
    plantforests(0);
    EXPECT_EQ(highmountborder >= 0, c.mountains) << c.what;
    EXPECT_EQ(dcmountains() > 0, c.mountains) << c.what;
    if (c.nospr) {
      EXPECT_EQ(highmapsprite, -1) << c.what;
    }
    if (c.mountains) {
      std::string &r = raised[c.nospr];
      for (int32_t l = 1; l <= landcount; l++) r += std::to_string(landgeo[l].terrain) + " ";
      for (int32_t l = 1; l <= landcount; l++)
        for (int32_t i = 0; i < countnbors(l); i++) r += std::to_string(landgeo[l].nbrspec[i]);
    }
    rmnospr = 0;
  }
  EXPECT_EQ(raised[0], raised[1]) << "--mapnospr decides the same mountains and passes";
  // A full list: further border mountains still raise their provinces.
  dcgrid(30, 0);
  mountborderstarget = 1000;
  seedrandom(3);
  plantforests(0);
  EXPECT_EQ(highmountborder, MOUNTBORDERMAX - 1);
  int32_t listed = 0;
  for (int32_t l = 1; l <= landcount; l++) {
    bool in = false;
    for (int32_t i = 0; i <= highmountborder; i++) in |= mountborders[i][0] == l || mountborders[i][1] == l;
    listed += in;
  }
  EXPECT_GT(dcmountains(), listed);
}

TEST(RmgPlanting, RocksWithoutImpassableMountainsStandOnHighGround) {
  // Mountain provinces over heights at the mountain level, away from the centres.
  dcgrid(3, TER_MOUNTAIN, 16);
  rmgheights(0, 0, 47, 47, 400.0f);
  impassable = 0;
  capdist = 4.0f;
  seedrandom(2);
  csrand(2);
  plantforests(0);
  EXPECT_EQ(highmountborder, -1);
  int32_t rocks = 0;
  for (int32_t i = 0; i <= highmapsprite; i++) {
    const mapsprite &m = mapsprites[i];
    if (m.picture < 0 || m.picture > 5) continue;
    rocks++;
    const int32_t p = getowner(m.x, m.y), dx = m.x - landgeo[p].x, dy = m.y - landgeo[p].y;
    EXPECT_GT((float)(dx * dx + dy * dy), 0.8f * 16.0f);
    EXPECT_TRUE(ismountain(m.x, m.y));
  }
  EXPECT_GT(rocks, 0);
}

}  // namespace

namespace {

TEST(RmgPlanting, ACaveAlwaysGetsItsEntrance) {
  // Even on water: the entrance is placed unconditionally.
  dcgrid(2, 0, 16);
  rmgheights(0, 0, 31, 31, 50.0f);
  landgeo[1].terrain = TER_CAVE;
  impassable = 1;
  mountborderstarget = 0;
  seedrandom(6);
  plantforests(0);
  int32_t entrances = 0;
  for (int32_t i = 0; i <= highmapsprite; i++)
    if (mapsprites[i].picture == 17) {
      entrances++;
      EXPECT_EQ(mapsprites[i].kind, 1);
      EXPECT_EQ(mapsprites[i].y, 8 - 9);  // 0.9 R above the centre, R = capdist 10
      EXPECT_EQ(mapsprites[i].size, 18);
    }
  EXPECT_EQ(entrances, 1);
}

}  // namespace
