// Ground colours, hill shadows, object shade and the tint undo list.
#include <gtest/gtest.h>

#include <algorithm>

#include "battleview/groundcolors.h"
#include "battleview/massobjects.h"
#include "foundation/random.h"
#include "foundation/tga.h"
#include "tests/battleview/bvfixture.h"

namespace {

class GroundColors : public testing::Test {
 protected:
  void SetUp() override { bvtest::flatfield(40, 40, 0.0f); }
  const uint8_t *colour(int x, int y) { return hfcolors + 4 * (y * hfw + x); }
};

TEST_F(GroundColors, ASpikeCastsTwentyCellsOfFullShadow) {
  hfat(7, 30) = 10.0f;
  calcshadows();
  for (int y = 0; y < 40; y++) {
    int expect = y >= 10 && y < 30 ? 100 : 0;
    EXPECT_EQ(shadeat(7, y), expect) << y;
    EXPECT_EQ(shadeat(8, y), 0) << y;
  }
  // Light from the other side casts towards larger y.
  lightsign = -1.0f;
  calcshadows();
  EXPECT_EQ(shadeat(7, 31), 100);
  EXPECT_EQ(shadeat(7, 29), 0);
}

TEST_F(GroundColors, GentleRisesGiveHalfShadows) {
  hfat(3, 20) = 1.0f;  // one step: r = 0.5 above flat ground
  hfat(4, 20) = 0.7f;  // 0.2 at the first cell: 75? no, 0.2 lies 0.2 above: full
  calcshadows();
  EXPECT_EQ(shadeat(3, 19), 100);
  EXPECT_EQ(shadeat(3, 18), 100);
  EXPECT_EQ(shadeat(3, 17), 0);
  hfat(5, 20) = 0.3f;  // -0.2 below the ray's start, within 0.2: deep half shadow
  hfat(6, 20) = 0.1f;  // -0.4: half shadow
  calcshadows();
  EXPECT_EQ(shadeat(5, 19), 75);
  EXPECT_EQ(shadeat(6, 19), 50);
}

TEST_F(GroundColors, CellColoursStoreHalfClamped) {
  setcellcolor(2, 3, 600, 100, 0);
  EXPECT_EQ(colour(2, 3)[0], 255);
  EXPECT_EQ(colour(2, 3)[1], 50);
  EXPECT_EQ(colour(2, 3)[2], 0);
  EXPECT_EQ(colour(2, 3)[3], 255);
  setcellcolor(40, 3, 10, 10, 10);  // outside: ignored
  setcolorf(4, 4, 2.0f, -1.0f, 0.5f);
  EXPECT_EQ(colour(4, 4)[0], 255);
  EXPECT_EQ(colour(4, 4)[1], 0);
  EXPECT_EQ(colour(4, 4)[2], 127);
  float r = -1, g = -1, b = -1;
  getcolorf(99, 4, &r, &g, &b);
  EXPECT_EQ(r, -1.0f);
  getcolorf(4, 4, &r, &g, &b);
  EXPECT_FLOAT_EQ(b, 127 / 255.0f);
}

TEST_F(GroundColors, SnowNeedsHeightAboveTheSnowline) {
  hfat(20, 20) = 60.0f;  // alone: but its slope would count, so raise a plateau
  for (int x = 15; x < 26; x++)
    for (int y = 15; y < 26; y++) hfat(x, y) = 60.0f;
  for (int i = 0; i < 50; i++) {
    int32_t r, g, b;
    float shade;
    terraincolor(TC_LAND, 53, 20, 20, &r, &g, &b, &shade);
    EXPECT_EQ(r, 222);
    terraincolor(TC_LAND, 95, 20, 20, &r, &g, &b, &shade);
    EXPECT_NE(r, 222);
    terraincolor(TC_LAND, 53, 5, 5, &r, &g, &b, &shade);  // flat ground at 0: grass
    EXPECT_EQ(g, 80);
  }
}

TEST_F(GroundColors, ColourKindsOfFixedColours) {
  int32_t r, g, b;
  float shade;
  terraincolor(TC_CAVE, 53, 1, 1, &r, &g, &b, &shade);
  EXPECT_EQ(r * 65536 + g * 256 + b, 131 * 65536 + 125 * 256 + 110);
  terraincolor(TC_MARK4, 53, 1, 1, &r, &g, &b, &shade);
  EXPECT_EQ(r * 65536 + g * 256 + b, 72 * 65536 + 67 * 256 + 102);
  terraincolor(TC_MARK40, 53, 1, 1, &r, &g, &b, &shade);
  EXPECT_EQ(r * 65536 + g * 256 + b, 90 * 65536 + 70 * 256 + 60);
  hfat(7, 30) = 10.0f;
  shadevalid = 0;
  terraincolor(TC_LAND, 53, 7, 15, &r, &g, &b, &shade);
  EXPECT_FLOAT_EQ(shade, 0.5f);
}

// Forest and swamp are land with leaf litter or mud for grass and their own
// earth: the same draws, the same snow, grass and earth cells as land.
TEST_F(GroundColors, ForestAndSwampColourTheCellsOfLandWithTheirOwnGround) {
  for (int x = 0; x < 40; x++)
    for (int y = 0; y < 40; y++) hfat(x, y) = x < 10 ? 60.0f : x < 20 ? 0.0f : static_cast<float>((x * 7 + y * 3) % 9);
  shadevalid = 0;
  const int32_t SNOW = 222 * 65536 + 222 * 256 + 222, GRASS = 45 * 65536 + 80 * 256 + 15,
                EARTH = 151 * 65536 + 125 * 256 + 110;
  const struct {
    int32_t kind, grass, earth;
  } kinds[] = {{TC_FOREST, 72 * 65536 + 60 * 256 + 27, 118 * 65536 + 96 * 256 + 78},
               {TC_SWAMP, 66 * 65536 + 70 * 256 + 38, 104 * 65536 + 96 * 256 + 72}};
  int32_t seen[3] = {0, 0, 0};
  for (const auto &k : kinds)
    for (int x = 0; x < 40; x++)
      for (int y = 0; y < 40; y += 3) {
        int32_t r, g, b;
        float landshade, shade;
        csrand(static_cast<uint32_t>(x * 40 + y));
        terraincolor(TC_LAND, 53, x, y, &r, &g, &b, &landshade);
        const int32_t land = r * 65536 + g * 256 + b;
        const uint32_t after = crandpeek();
        csrand(static_cast<uint32_t>(x * 40 + y));
        terraincolor(k.kind, 53, x, y, &r, &g, &b, &shade);
        const int32_t own = r * 65536 + g * 256 + b;
        EXPECT_EQ(crandpeek(), after) << k.kind << " " << x << "," << y;
        EXPECT_EQ(shade, landshade);
        EXPECT_EQ(own, land == SNOW ? SNOW : land == GRASS ? k.grass : land == EARTH ? k.earth : -1)
            << k.kind << " " << x << "," << y;
        seen[land == SNOW ? 0 : land == GRASS ? 1 : 2]++;
      }
  for (int32_t n : seen) EXPECT_GT(n, 0) << "snow, grass and earth each met";
}

TEST_F(GroundColors, TintsBeyondTheUndoListAreDropped) {
  for (int i = 0; i < 1001; i++) setcolorundo(i % 40, i / 40, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(lastcolorundo, MAXCOLORUNDO - 1);
  EXPECT_EQ(colour(0, 25)[0], 0);  // the 1001st: (1000 % 40, 1000 / 40)
  EXPECT_EQ(colour(39, 24)[0], 255);
  restorecolors();
  EXPECT_EQ(lastcolorundo, -1);
  for (int i = 0; i < 1000; i++) EXPECT_EQ(colour(i % 40, i / 40)[0], 0) << i;
  setcolorundo(1, 1, 1, 1, 1);
  clearcolorundo();
  restorecolors();
  EXPECT_EQ(colour(1, 1)[0], 255);
}

TEST_F(GroundColors, ObjectsShadeTheGroundBesideThem) {
  seedrandom(99);
  fillbattlefield(0, 0, 0);
  // A tree box: its one tree, wherever it stands in the cell, is found from
  // the cell's own point.
  int tree = 0;
  for (int b = 1; b <= 10 && !tree; b++)
    if (massbox[b].count == 1) tree = b;
  ASSERT_NE(tree, 0);
  const massobjrec &t = massobj[massbox[tree].first];
  mbat(10, 10) = static_cast<uint16_t>(tree);
  // The probe must fall into the cell (10, 10) and near the tree.
  float x = 10 + std::max(t.x, 0.01f) + 0.3f, y = 10 + std::max(t.z, 0.01f);
  float c = treecover(x, y);
  EXPECT_TRUE(c == 0.25f || c == 0.5f) << c;
  mbat(10, 10) = 0;
  EXPECT_EQ(treecover(x, y), 0.0f);
  // Grass on the cell and on the one behind it: at most 4 x 0.05.
  mbat(20, 20) = 11;
  mbat(20, 21) = 11;
  float gc = treecover(20.5f, 20.5f);
  EXPECT_LE(gc, 0.2f + 1e-6f);
  EXPECT_EQ(findmassobj(20.5f, 50.0f, 20.5f), -1);  // far above the ground
}

TEST_F(GroundColors, ColouringLeavesTheGameGeneratorAlone) {
  seedrandom(31);
  int32_t next = peekrandom(1000);
  randstate before = nowrand();
  recolourall(53);
  EXPECT_TRUE(nowrand() == before);
  EXPECT_EQ(peekrandom(1000), next);
  EXPECT_EQ(colour(5, 5)[1], 40);  // grass, halved
}

TEST_F(GroundColors, TerrainPictureColoursTheCellsItCovers) {
  bvtest::flatfield(4, 3, 0.0f);
  // Three columns, two rows; the writer's first row is the picture's top, so
  // cell row 0 is the writer's last row.
  const uint8_t rgb[2 * 3 * 3] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180};
  ASSERT_EQ(savetga24(rgb, 3, 2, "terrcol.tga"), 1);
  ASSERT_EQ(loadterrcol("terrcol.tga"), 1);
  EXPECT_EQ(colour(0, 0)[0], 50);  // 100 / 2
  EXPECT_EQ(colour(2, 0)[2], 90);  // 180 / 2
  EXPECT_EQ(colour(1, 1)[1], 25);  // 50 / 2
  for (int y = 0; y < 3; y++) EXPECT_EQ(colour(3, y)[2], 127) << y;  // beyond the picture: blue
  EXPECT_EQ(colour(0, 2)[0], 0);
  EXPECT_EQ(loadterrcol("nosuchterrain.tga"), 0);
}

}  // namespace
