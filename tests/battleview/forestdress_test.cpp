// The dress of a forest battlefield: trees round the battle's squares, not
// on them nor between them and the first camera, undergrowth among them,
// nothing on walls, kept-free or burnt ground; no generator drawn from, no
// box or obstacle of the battle changed.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/battlemap.h"
#include "battle/grid.h"
#include "battleview/forestdress.h"
#include "battleview/massboxcells.h"
#include "battleview/massobjects.h"
#include "battleview/massterrain.h"
#include "foundation/random.h"
#include "game/records_land.h"
#include "tests/battleview/bvfixture.h"
#include "tests/support/randdraws.h"

namespace {

class ForestDress : public testing::Test {
 protected:
  void SetUp() override {
    bvtest::flatfield(256, 256, 0.0f);
    bg.w = 60, bg.h = 30;
    bgorigin = {100, 180};
  }
  void TearDown() override { undress(); }
  void dress(uint32_t terrain) { dressbattle(terrain, 100, 180, 60, 30); }
};

bool istree(int32_t b) { return b >= 1 && b <= 10; }
// Green grass, mushrooms and toadstools: small objects that stand in no way.
bool isundergrowth(int32_t b) { return (b >= 11 && b <= 20) || (b >= 101 && b <= 110) || (b >= 203 && b <= 212); }

TEST_F(ForestDress, OnlyAForestOnLandIsDressed) {
  const struct {
    uint32_t terrain;
    bool dressed;
  } rows[] = {{0, false},           {TER_FARM, false},          {TER_WASTE, false},
              {TER_SWAMP, false},   {TER_FOREST, true},         {TER_FOREST | TER_SWAMP, true},
              {TER_FOREST | TER_MOUNTAIN, true}, {TER_FOREST | TER_SEA, false}, {TER_FOREST | TER_CAVE, false}};
  for (const auto &r : rows) {
    dress(r.terrain);
    int32_t boxes = 0;
    for (int32_t x = 0; x < 256; x++)
      for (int32_t z = 0; z < 256; z++) boxes += dressbox(x, z) != 0;
    if (r.dressed) {
      EXPECT_GT(boxes, 256 * 256 / 5) << r.terrain;
    } else {
      EXPECT_EQ(boxes, 0) << r.terrain;
    }
  }
  dress(TER_FOREST);
  undress();
  for (int32_t x = 0; x < 256; x++)
    for (int32_t z = 0; z < 256; z++) ASSERT_EQ(dressbox(x, z), 0);
}

TEST_F(ForestDress, TreesStandRoundTheSquaresAndUndergrowthAmongThem) {
  dress(TER_FOREST);
  int32_t trees = 0, outside = 0, undergrowth = 0, squares = 0;
  for (int32_t x = 0; x < 256; x++)
    for (int32_t z = 0; z < 256; z++) {
      const int32_t b = dressbox(x, z);
      const bool edge = x == 0 || z == 0 || x == 255 || z == 255;
      const bool kept = x >= 100 - DRESSMARGIN && x < 160 + DRESSMARGIN && z >= 180 - DRESSMARGIN &&
                        z < 210 + DRESSVIEW;
      const bool onsquares = x >= 100 && x < 160 && z >= 180 && z < 210;
      ASSERT_TRUE(b == 0 || istree(b) || isundergrowth(b)) << b;
      if (edge) {
        ASSERT_EQ(b, 0) << x << "," << z;
      }
      if (kept) {
        ASSERT_FALSE(istree(b)) << x << "," << z;
      }
      if (!kept && !edge) outside++, trees += istree(b);
      if (onsquares) squares++, undergrowth += isundergrowth(b);
    }
  // About a quarter of the cells round the squares, about an eighth of the
  // squares' cells.
  EXPECT_GT(trees, outside / 5);
  EXPECT_LT(trees, outside * 3 / 10);
  EXPECT_GT(undergrowth, squares / 10);
  EXPECT_LT(undergrowth, squares / 5);
}

TEST_F(ForestDress, WallsKeptFreeAndBurntGroundStayBare) {
  dress(TER_FOREST);
  std::vector<int32_t> cells;
  for (int32_t x = 1; x < 255; x++)
    for (int32_t z = 1; z < 255; z++)
      if (dressbox(x, z)) cells.push_back(x * 1024 + z);
  ASSERT_GT(cells.size(), 1000u);
  for (uint16_t flag : {BGF_KEEPFREE, BGF_WALLED, BGF_SCORCHED, BGF_FIREWALL, BGF_BURNING, BGF_SMOULDER}) {
    for (int32_t c : cells) bgflagat(c / 1024, c % 1024) = flag;
    for (int32_t c : cells) ASSERT_EQ(dressbox(c / 1024, c % 1024), 0) << flag;
    for (int32_t c : cells) bgflagat(c / 1024, c % 1024) = 0;
  }
  // Other flags leave the dress alone.
  for (int32_t c : cells) bgflagat(c / 1024, c % 1024) = BGF_TOWER | BGF_MARK4 | BGF_SHADED;
  for (int32_t c : cells) ASSERT_NE(dressbox(c / 1024, c % 1024), 0);
}

struct drawncell {
  int32_t box, x, z;
};
std::vector<drawncell> drawnboxes;
void models(int32_t b, int32_t x, int32_t z, int32_t) { drawnboxes.push_back({b, x, z}); }
void billboards(int32_t b, int32_t x, int32_t z, int32_t) { drawnboxes.push_back({b, x, z}); }

// A forest field laid as a battle lays it: drawn dressed it takes no draw of
// any generator and leaves every box and obstacle of the battle as it was,
// and a box of the battle's own is never replaced by the dress.
TEST_F(ForestDress, ADressedFieldIsTheBattlesFieldDrawnFuller) {
  seedrandom(777);
  randterrain(100, 180, 60, 30, 0, 0, TER_FOREST);
  const std::vector<uint16_t> grid(mbgrid, mbgrid + HFMAX * HFMAX);
  std::vector<int8_t> obst(&bgobst[0][0], &bgobst[0][0] + sizeof bgobst);
  const massboxdrawer drawer = {models, billboards};
  drawnboxes.clear();
  massboxcells(130, 230, 0, 0, 255, 255, 500, 0, drawer);
  const size_t bare = drawnboxes.size();
  dress(TER_FOREST);
  const randstate game = nowrand();
  const uint32_t runtime = crandpeek();
  drawnboxes.clear();
  massboxcells(130, 230, 0, 0, 255, 255, 500, 0, drawer);
  EXPECT_GT(drawnboxes.size(), bare + bare / 10);
  EXPECT_EQ(drawssince(game), 0);
  EXPECT_EQ(crandpeek(), runtime);
  EXPECT_EQ(memcmp(grid.data(), mbgrid, sizeof mbgrid), 0);
  EXPECT_EQ(memcmp(obst.data(), bgobst, sizeof bgobst), 0);
  for (const drawncell &d : drawnboxes)
    if (mbat(d.x, d.z)) {
      ASSERT_EQ(d.box, mbat(d.x, d.z)) << d.x << "," << d.z;
    }
}

}  // namespace
