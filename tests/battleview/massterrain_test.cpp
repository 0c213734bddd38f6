// The random mass terrain: the grid fill, the thinning of the free zone and
// the strip behind it, and the obstacles it marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battlemap.h"
#include "battleview/massobjects.h"
#include "battleview/massterrain.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_land.h"
#include "tests/battleview/bvfixture.h"

namespace {


class MassTerrain : public testing::Test {
 protected:
  void SetUp() override {
    bvtest::flatfield(64, 48, 0.0f);
    seedrandom(4242);
    level = dbglevel;
  }
  // The tests after these read the log at its level.
  void TearDown() override { dbglevel = level; }
  int32_t level = 0;
  int32_t obstacles() {
    int32_t n = 0;
    for (auto &col : bgobst)
      for (int8_t o : col) n += o != 0;
    return n;
  }
};

TEST_F(MassTerrain, TwoByTwoFieldStaysEmpty) {
  bvtest::flatfield(2, 2, 0.0f);
  for (uint32_t t : std::vector<uint32_t>{0u, TER_FOREST, TER_SWAMP, TER_CAVE, TER_SEA}) {
    randstate before = nowrand();
    grassfields(0, 0, t);
    EXPECT_EQ(drawssince(before), 0) << t;
    for (int x = 0; x < 4; x++)
      for (int y = 0; y < 4; y++) EXPECT_EQ(mbat(x, y), 0);
  }
}

TEST_F(MassTerrain, FieldCountsOfAPlainQuarterField) {
  bvtest::flatfield(256, 256, 0.0f);
  dbglevel = 1;
  size_t start = bvtest::readlog().size();
  fillbattlefield(0, 0, 0);
  grassfields(0, 0, 0);
  std::string log = bvtest::readlog().substr(start);
  for (const char *line :
       {"Nbr of green grass fields 13\n", "Nbr of yellow grass fields 32\n", "Nbr of flower 1 fields 13\n",
        "Nbr of forests 0\n", "Nbr of flower 2 fields 13\n", "Nbr of flower 3 fields 13\n",
        "Nbr of flower 4 fields 13\n", "Nbr of mushroom fields 16\n", "Nbr of stalagmite fields 0\n",
        "Nbr of crystal fields 0\n", "Nbr of sea forests 0\n", "Nbr of holes 0\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  // Borders are bare; every box is in the catalogue.
  for (int i = 0; i < 256; i++) {
    EXPECT_EQ(mbat(i, 0) + mbat(0, i) + mbat(i, 255) + mbat(255, i), 0);
    for (int j = 0; j < 256; j++) EXPECT_LE(mbat(i, j), LASTCATBOX);
  }
}

TEST_F(MassTerrain, DeepSeaGrowsNoKelp) {
  fillbattlefield(0, 0, TER_SEA | TER_DEEPSEA);
  grassfields(0, 0, TER_SEA | TER_DEEPSEA);
  int floor = 0;
  for (int x = 0; x < 64; x++)
    for (int y = 0; y < 48; y++) {
      uint16_t b = mbat(x, y);
      EXPECT_FALSE(b >= 111 && b <= 130) << x << "," << y;
      floor += b >= 131 && b <= 160;
    }
  EXPECT_GT(floor, 0);
}

TEST_F(MassTerrain, ZoneIsThinnedAgainWhileSevenTreesRemain) {
  fillbattlefield(0, 0, 0);
  for (int x = 10; x < 30; x++)
    for (int y = 5; y < 15; y++) mbat(x, y) = 1 + (x + y) % 10;  // trees, bulk 2
  int32_t passes = thinfreezone(10, 5, 30, 15);
  int kept = 0;
  for (int x = 10; x < 30; x++)
    for (int y = 5; y < 15; y++) kept += mbat(x, y) != 0;
  EXPECT_LE(kept, 6);
  EXPECT_GE(passes, 3);  // 200 trees keep about a quarter per pass
  // Grass alone is thinned once: one draw per grass cell, one pass.
  for (int x = 10; x < 30; x++)
    for (int y = 5; y < 15; y++) mbat(x, y) = 11;
  mbat(12, 6) = 95;  // a big rock goes without a draw
  randstate before = nowrand();
  EXPECT_EQ(thinfreezone(10, 5, 30, 15), 1);
  EXPECT_EQ(drawssince(before), 199);
  EXPECT_EQ(mbat(12, 6), 0);
  EXPECT_EQ(thinfreezone(10, 5, 30, 5), 0);
}

TEST_F(MassTerrain, StripBehindTheZoneStopsARowShort) {
  bvtest::flatfield(20, 12, 0.0f);
  fillbattlefield(0, 0, 0);
  for (int x = 0; x < 20; x++)
    for (int y = 0; y < 12; y++) mbat(x, y) = 161;
  randstate before = nowrand();
  thinstrip(0, 20, 2);
  EXPECT_EQ(drawssince(before), 20 * 9);  // rows 2..10
  for (int x = 0; x < 20; x++) {
    EXPECT_EQ(mbat(x, 11), 161);
    EXPECT_EQ(mbat(x, 1), 161);
  }
}

TEST_F(MassTerrain, DecorativeSceneThinsAndMarksNothing) {
  fillbattlefield(0, 0, TER_FOREST);
  grassfields(0, 0, TER_FOREST);
  std::vector<uint16_t> grid(mbgrid, mbgrid + HFMAX * 64);
  randstate after = nowrand();
  seedrandom(4242);
  randterrain(-1, -1, 0, 0, 0, 0, TER_FOREST);
  EXPECT_TRUE(nowrand() == after);
  EXPECT_EQ(std::vector<uint16_t>(mbgrid, mbgrid + HFMAX * 64), grid);
  EXPECT_EQ(obstacles(), 0);
}

TEST_F(MassTerrain, KeptSolidObjectsBecomeObstaclesEvenOnCellsKeptFree) {
  bg.w = 30, bg.h = 20;
  bgorigin = {10, 10};
  randterrain(10, 10, 30, 20, 0, 0, TER_FOREST);
  int32_t marked = obstacles();
  int solid = 0;
  for (int x = 10; x < 40; x++)
    for (int y = 10; y < 30; y++) {
      solid += mbbulk(mbat(x, y)) >= 2;
      if (mbbulk(mbat(x, y)) >= 2) {
        EXPECT_EQ(bgobst[x - 10][y - 10], 1);
      }
    }
  EXPECT_EQ(marked, solid);
  EXPECT_LE(solid, 6);
  std::vector<uint16_t> grid(mbgrid, mbgrid + HFMAX * 64);
  memset(bgobst, 0, sizeof bgobst);
  for (int x = 10; x < 40; x++)
    for (int y = 10; y < 30; y++) bgflagat(x, y) |= BGF_KEEPFREE;
  seedrandom(4242);
  randterrain(10, 10, 30, 20, 0, 0, TER_FOREST);
  EXPECT_EQ(obstacles(), marked);
  for (int x = 0; x < 64; x++)
    for (int y = 0; y < 48; y++) {
      bool inzone = x >= 10 && x < 40 && y >= 10 && y < 30;
      EXPECT_EQ(mbat(x, y), inzone ? 0 : grid[(x << 10) + y]) << x << "," << y;
    }
}

TEST_F(MassTerrain, RoughnessIsTheMeanStepToTheFourNeighbours) {
  hfat(5, 5) = 2.0f;
  EXPECT_FLOAT_EQ(cellroughness(5, 5), 2.0f);
  EXPECT_FLOAT_EQ(cellroughness(5, 6), 0.5f);
  EXPECT_FLOAT_EQ(cellroughness(0, 0), 0.0f);  // clamped neighbours are the cell itself
}

TEST_F(MassTerrain, FieldWalksStayInTheFieldAndGiveUpOnAFullOne) {
  for (int x = 0; x < 64; x++)
    for (int y = 0; y < 48; y++) mbat(x, y) = 5;
  randstate before = nowrand();
  fieldwalk(3, 3, 11, 10, 20);  // nothing is free: the budget ends the walk
  int32_t draws = drawssince(before);
  EXPECT_EQ(draws, 10000 * 3 + 19 * 3);
  for (int x = 0; x < 64; x++)
    for (int y = 0; y < 48; y++) EXPECT_EQ(mbat(x, y), 5);
  fieldwalk(63, 47, 0, 0, 5);  // holes clear where there are boxes
  int holes = 0;
  for (int x = 0; x < 64; x++)
    for (int y = 0; y < 48; y++) holes += mbat(x, y) == 0;
  EXPECT_EQ(holes, 5);  // each hole stops on a cell that still has a box
  for (int i = 0; i < 64; i++) EXPECT_EQ(mbat(i, 48) + mbat(64, i), 0);
}

// The walk as one draw at a time from the generator's globals, clamped at
// the field's edges.
void plainwalk(int32_t x, int32_t y, int32_t base, int32_t range, int32_t n) {
  int32_t ax = x, ay = y, failed = 0;
  const int32_t xmax = std::max(hfw - 1, 0), ymax = std::max(hfh - 1, 0);
  for (int32_t i = 0; i < n; i++) {
    int32_t wx = ax, wy = ay;
    for (;;) {
      if (random(200) < 1) ax = wx, ay = wy;
      wx = std::clamp(wx + random(3) - 1, 0, xmax);
      wy = std::clamp(wy + random(3) - 1, 0, ymax);
      uint16_t &c = mbat(wx, wy);
      if (base != 0 ? c == 0 : c != 0) {
        c = static_cast<uint16_t>(base + random(range));
        break;
      }
      if (++failed >= 10000) break;
    }
  }
}

// Walks on fields of every fullness and size, from starts inside, on the
// edges and off the field, filling and clearing, from generator states whose
// table wraps within the walk: the same cells and the same state as the walk
// drawn one draw at a time. The long walks on large fields run far from the
// edges and near them, through many passes of the table, and spend their
// budget of failed steps with cells still free around the anchor; a field
// 1024 cells high has no row beyond its last.
TEST_F(MassTerrain, FieldWalksAreTheWalksDrawnOneAtATime) {
  struct field {
    int32_t w, h, items;
    std::vector<int32_t> permilles;
  };
  const field fields[] = {
      {64, 48, 40, {0, 300, 900, 999, 1000}},
      {400, 300, 3000, {0, 600, 990}},
      {90, 1024, 2000, {200, 995}},
  };
  const randstate states[] = {{0, 0, 7}, {490, 30, 12345}, {499, 30, -1}, {250, 3, 4113 * 9}};
  uint32_t fill = 99;
  int32_t cases = 0;
  for (const field &f : fields) {
    hfw = f.w, hfh = f.h;
    struct start {
      int32_t x, y;
    };
    const start starts[] = {{10, 10}, {0, 0}, {f.w - 1, f.h - 1}, {f.w - 1, 0},
                            {-3, 5}, {f.w + 6, f.h + 2}, {f.w / 2, f.h / 2}};
    for (int32_t permille : f.permilles)
      for (int32_t base : {11, 0})
        for (const start &st : starts)
          for (const randstate &rs : states) {
            memset(mbgrid, 0, sizeof mbgrid);
            for (int32_t x = 0; x < f.w; x++)
              for (int32_t y = 0; y < f.h; y++) {
                fill ^= fill << 13, fill ^= fill >> 17, fill ^= fill << 5;
                mbat(x, y) = fill % 1000 < static_cast<uint32_t>(permille) ? static_cast<uint16_t>(1 + fill % 7) : 0;
              }
            const std::vector<uint16_t> grid(mbgrid, mbgrid + HFMAX * HFMAX);
            setrand(rs);
            fieldwalk(st.x, st.y, base, 10, f.items);
            const std::vector<uint16_t> walked(mbgrid, mbgrid + HFMAX * HFMAX);
            const randstate after = nowrand();
            std::copy(grid.begin(), grid.end(), mbgrid);
            setrand(rs);
            plainwalk(st.x, st.y, base, 10, f.items);
            ASSERT_TRUE(nowrand() == after)
                << f.w << "x" << f.h << " " << permille << " " << base << " " << st.x << "," << st.y << " " << rs.pos;
            ASSERT_TRUE(std::equal(walked.begin(), walked.end(), mbgrid))
                << f.w << "x" << f.h << " " << permille << " " << base << " " << st.x << "," << st.y << " " << rs.pos;
            cases++;
          }
  }
  EXPECT_EQ(cases, (5 + 3 + 2) * 2 * 7 * 4);
}

}  // namespace
