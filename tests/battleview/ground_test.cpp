// The ground's patches and their bookkeeping with a counting list
// compiler, the block measures, the flattening before a battle, and which
// mass boxes are drawn how around the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "battleview/groundcolors.h"
#include "battleview/heightfield.h"
#include "battleview/massboxcells.h"
#include "battleview/massobjects.h"
#include "battleview/worldpatches.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "tests/battleview/bvfixture.h"

namespace ground_test_file {

namespace {

// The counting list compiler: lists are numbered from 1, the quads of the
// list being compiled are kept.
struct counter {
  uint32_t next = 1;
  int32_t opened = 0, calls = 0, drops = 0;
  std::vector<groundvertex> verts;
  std::vector<std::vector<float>> normals;
} cc;

void hook() {
  cc = counter{};
  patchlist_hooks = {[] {
                       cc.opened++;
                       return cc.next++;
                     },
                     [](const groundvertex &v) {
                       cc.verts.push_back(v);
                       cc.normals.push_back({v.n[0], v.n[1], v.n[2]});
                     },
                     [] {}, [](uint32_t) { cc.calls++; }, [](uint32_t) { cc.drops++; }};
}

void colourall(uint8_t r, uint8_t g, uint8_t b) {
  for (int32_t i = 0; i < hfw * hfh; i++) {
    uint8_t *c = hfcolors + 4 * i;
    c[0] = r, c[1] = g, c[2] = b, c[3] = 255;
  }
}

class Ground : public testing::Test {
 protected:
  void SetUp() override {
    bvtest::flatfield(64, 64, 2.0f);
    colourall(40, 60, 20);
    freeworldlists();
    hook();
  }
  void TearDown() override {
    freeworldlists();
    patchlist_hooks = {};
    hfworld_hooks = {};
  }
};

TEST_F(Ground, BlockMeasuresOfHeightsAndColours) {
  hfat(4, 4) = 3.0f;  // one raised cell
  uint8_t *c = hfcolors + 4 * (5 * hfw + 6);
  c[1] = 90;  // green 30 above its neighbours at (6, 5)
  struct row {
    int32_t x, y, s, step;
    float dev, coldev;
  } rows[] = {
      {0, 0, 4, 1, 1.0f - 1.0f / 25, 0},    // 25 samples, one of them 1 above
      {0, 0, 4, 2, 1.0f - 1.0f / 9, 0},     // 9 samples still take (4, 4)
      {0, 0, 2, 1, 0, 0},                   // the cell lies outside
      {-3, -3, 4, 1, 1.0f - 1.0f / 25, 0},  // below 0 counts as 0
      {6, 5, 0, 1, 0, 0},                   // a lone cell varies in nothing
      {4, 4, 2, 1, 1.0f - 1.0f / 9, 30},
      {62, 62, 8, 1, 0, 0},                 // cut at the last row and column
      {70, 70, 4, 1, 0, 0},                 // no sample
  };
  for (const row &r : rows) {
    SCOPED_TRACE(testing::Message() << r.x << "," << r.y << " s" << r.s << " step" << r.step);
    EXPECT_NEAR(hfblockdev(r.x, r.y, r.s, r.step), r.dev, 1e-5f);
    EXPECT_EQ(MaxColDev(r.x, r.y, r.s), r.coldev);
  }
  // The truncated mean of the s x s cells around a corner.
  int32_t red = -1, green = -1, blue = -1;
  avgcolor(6, 6, 2, &red, &green, &blue);  // cells 5..6 x 5..6: one green 90 among 60s
  EXPECT_EQ(std::make_tuple(red, green, blue), std::make_tuple(40, 67, 20));
  avgcolor(6, 5, 1, &red, &green, &blue);
  EXPECT_EQ(green, 90);
  red = green = blue = -7;
  avgcolor(200, 200, 4, &red, &green, &blue);  // nothing inside: untouched
  EXPECT_EQ(std::make_tuple(red, green, blue), std::make_tuple(-7, -7, -7));
  uint8_t *keep = hfcolors;
  hfcolors = nullptr;
  EXPECT_EXIT(MaxColDev(0, 0, 4), testing::ExitedWithCode(1), "MaxColDev: color array not inititated");
  hfcolors = keep;
}

TEST_F(Ground, AFlatEvenPatchIsOneQuadAtEveryLevelAndCoarseOnesSink) {
  const int32_t smallest[] = {16, 8, 4, 2, 1};
  for (int32_t level = 0; level < PATCHLEVELS; level++) {
    SCOPED_TRACE(level);
    cc.verts.clear();
    DHFP(32, 16, 16, smallest[level]);
    ASSERT_EQ(cc.verts.size(), 4u);
    const float sink = level == 0 ? 0.8f : level == 4 ? 0.0f : 0.05f * smallest[level];
    // The corners in order, the tile repeating every 8 cells, the cells' colour.
    const int32_t corners[4][2] = {{16, 16}, {16, 32}, {32, 32}, {32, 16}};
    for (int32_t k = 0; k < 4; k++) {
      const groundvertex &v = cc.verts[k];
      EXPECT_EQ(v.x, corners[k][0]);
      EXPECT_EQ(v.z, corners[k][1]);
      EXPECT_NEAR(v.y, 2.0f - sink, 1e-6f);
      EXPECT_EQ(v.s, corners[k][0] * 0.125f);
      EXPECT_EQ(std::make_tuple(v.r, v.g, v.b), std::make_tuple(40, 60, 20));
      EXPECT_NEAR(cc.normals[k][1], 1.0f, 1e-6f);
    }
  }
  // A patch at the field's far corner reads the nearest stored normals.
  cc.verts.clear();
  DHFP(64, 48, 48, 1);
  EXPECT_EQ(cc.verts.size(), 4u);
  EXPECT_EXIT(DHFP(40, 16, 0, 1), testing::ExitedWithCode(1), "DHFP too large");
}

TEST_F(Ground, BumpsAndColoursSplitAPatchWithoutHoles) {
  hfat(21, 19) = 2.5f;
  hfcolors[4 * (27 * hfw + 28) + 0] = 80;  // red 40 above the rest at (28, 27)
  for (int32_t b : {1, 4}) {
    SCOPED_TRACE(b);
    cc.verts.clear();
    DHFP(32, 16, 16, b);
    ASSERT_EQ(cc.verts.size() % 4, 0u);
    ASSERT_GT(cc.verts.size(), 4u);
    // Every cell of the patch lies under exactly one quad.
    int32_t cover[16][16] = {};
    for (size_t q = 0; q < cc.verts.size(); q += 4) {
      const int32_t x0 = static_cast<int32_t>(cc.verts[q].x), z0 = static_cast<int32_t>(cc.verts[q].z);
      const int32_t s = static_cast<int32_t>(cc.verts[q + 2].x) - x0;
      ASSERT_GE(s, b);
      for (int32_t i = x0; i < x0 + s; i++)
        for (int32_t j = z0; j < z0 + s; j++) cover[i - 16][j - 16]++;
    }
    for (auto &col : cover)
      for (int32_t n : col) EXPECT_EQ(n, 1);
  }
}

TEST_F(Ground, PatchesCompileOnceAndAColourChangeRebuildsTheNineAround) {
  hfworld_hooks = {dirtyregion, freeworldlists, flattenworld};
  // The camera over the middle: every patch of the 4 x 4 within range.
  drawpatches(32, 32, 0, 0, 63, 63);
  EXPECT_EQ(cc.opened, 16);
  EXPECT_EQ(cc.calls, 16);
  drawpatches(32, 32, 0, 0, 63, 63);
  EXPECT_EQ(cc.opened, 16) << "kept";
  EXPECT_EQ(cc.calls, 32);
  setcellcolor(40, 24, 200, 10, 10);  // inside patch (2, 1)
  EXPECT_EQ(cc.drops, 9);
  drawpatches(32, 32, 0, 0, 63, 63);
  EXPECT_EQ(cc.opened, 25);
  // Each patch has its own list per level.
  std::set<int32_t> built;
  for (int32_t px = 0; px < 4; px++)
    for (int32_t pz = 0; pz < 4; pz++) built.insert(patchlists[((px << 6) + pz) * PATCHLEVELS + 4] != 0);
  EXPECT_EQ(built, std::set<int32_t>{1});
  freeworldlists();
  EXPECT_EQ(cc.drops, 9 + 16);
  EXPECT_EQ(patchlistsvalid, 0);
}

TEST_F(Ground, DistanceChoosesTheLevelAndTheRange) {
  const struct {
    float d;
    int32_t level;
  } rows[] = {{0, 4}, {100, 4}, {101, 3}, {175, 3}, {176, 2}, {250, 2}, {251, 1}, {300, 1}, {301, 0}};
  for (const auto &r : rows) EXPECT_EQ(patchlevel(r.d), r.level) << r.d;
  // A patch centre 600 cells off along the summed axes is out of range.
  drawpatches(56 + 600, 40, 0, 0, 1023, 1023);
  EXPECT_EQ(cc.opened, 0);
  drawpatches(32 + 8 + 300, 8, 0, 0, 1023, 1023);  // patch (2, 0) at 300 is level 1
  EXPECT_EQ(cc.opened, 16);
  EXPECT_NE(patchlists[((2 << 6) + 0) * PATCHLEVELS + 1], 0u);
}

TEST_F(Ground, OptimizeWorldFlattensThePlainAndLeavesTheHill) {
  bvtest::flatfield(64, 64, 0.0f);
  colourall(40, 60, 20);
  // A round cap on the plain: its flanks are curved, so a flattened flank
  // block would change.
  for (int32_t x = 0; x < 64; x++)
    for (int32_t y = 0; y < 64; y++) {
      const float d2 = static_cast<float>((x - 44) * (x - 44) + (y - 44) * (y - 44));
      hfat(x, y) = std::fmax(0.0f, 4 - d2 / 16);
    }
  hfat(8, 8) = 0.1f;  // a bump at the centre of a plain block
  hfcolors[4 * (4 * hfw + 20) + 1] = 80;  // (20, 4) green 20 above its neighbours
  std::vector<float> before(hfield, hfield + HFMAX * HFMAX);
  dbglevel = 1;
  bvtest::readlog();
  OptimizeWorld();  // nothing registered: a text-only host never flattens
  EXPECT_EQ(hfat(8, 8), 0.1f);
  hfworld_hooks = {dirtyregion, freeworldlists, flattenworld};
  OptimizeWorld();
  EXPECT_EQ(hfat(8, 8), 0.0f);
  before[(8 << 10) + 8] = 0.0f;
  int32_t changed = 0;
  for (int32_t x = 0; x < 64; x++)
    for (int32_t y = 0; y < 64; y++) changed += hfat(x, y) != before[(x << 10) + y];
  EXPECT_EQ(changed, 0);
  // The coloured cell is in one block of 16, one of 8, four of 4 and four of 2.
  const std::string log = bvtest::readlog();
  const size_t at = log.rfind("OptimizeWorld, ");
  ASSERT_NE(at, std::string::npos);
  int32_t flattened = -1, rejected = -1;
  ASSERT_EQ(sscanf(log.c_str() + at, "OptimizeWorld, %d points (%d rejected due to color)", &flattened, &rejected), 2);
  EXPECT_EQ(rejected, 10);
  EXPECT_GT(flattened, 100);
}

// Mass boxes: what is drawn of each cell's box.
struct drawn {
  int32_t box, x, z, n;
  bool billboard;
};
std::vector<drawn> seen;

const massboxdrawer recorder = {
    [](int32_t b, int32_t x, int32_t z, int32_t n) { seen.push_back({b, x, z, n, false}); },
    [](int32_t b, int32_t x, int32_t z, int32_t n) { seen.push_back({b, x, z, n, true}); }};

class MassBoxes : public testing::Test {
 protected:
  void SetUp() override {
    bvtest::flatfield(600, 600, 0.0f);
    lastmassbox = 2;
    massbox[1] = {0, 12, 2, 2, 2};  // a tree box
    massbox[2] = {0, 12, 1, 1, 1};  // a grass box
    seen.clear();
  }
  // A 16 x 16 block of cells of one box whose hash indices run through the
  // whole table, its near corner at (x0, z0).
  void block(int32_t box, int32_t x0, int32_t z0) {
    for (int32_t i = 0; i < 16; i++)
      for (int32_t j = 0; j < 16; j++) mbat(x0 + i, z0 + j) = static_cast<uint16_t>(box);
  }
};

bool bit2(uint32_t h) { return (h & 4) != 0; }
bool low3(uint32_t h) { return (h & 3) == 3; }

TEST_F(MassBoxes, DistanceBandsThinByTheCellHash) {
  const struct {
    const char *what;
    int32_t box;
    float dist, fog;  // fog 0: none
    bool billboard;
    int32_t n;
    bool (*on)(uint32_t);  // nullptr: every cell
    bool none;
  } rows[] = {
      {"tree at 350", 1, 350, 0, true, 2, bit2, false},
      {"grass at 350", 2, 350, 0, true, 3, low3, false},
      {"grass beyond 400", 2, 420, 0, false, 0, nullptr, true},
      {"tree beyond 400", 1, 420, 0, true, 4, low3, false},
      {"grass at 200", 2, 200, 0, false, 2, bit2, false},
      {"tree at 200", 1, 200, 0, false, 1, nullptr, false},
      {"grass near", 2, 40, 0, false, 1, nullptr, false},
      {"tree at 30 in fog 50", 1, 30, 50, false, 1, nullptr, false},
      {"tree at 54 in fog 50", 1, 54, 50, false, 0, nullptr, true},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.what);
    seen.clear();
    memset(mbgrid, 0, sizeof mbgrid);
    // The camera at (20, 20), the block from r.dist along x.
    const int32_t x0 = 20 + static_cast<int32_t>(r.dist), z0 = 12;
    block(r.box, x0, z0);
    massboxcells(20, 20, 0, 0, 599, 599, massboxrange(r.fog > 0, r.fog), 0, recorder);
    if (r.none) {
      EXPECT_TRUE(seen.empty()) << seen.size();
      continue;
    }
    int32_t expect = 0;
    for (int32_t i = 0; i < 16; i++)
      for (int32_t j = 0; j < 16; j++) expect += !r.on || r.on(randtab[(16 * (z0 + j) + x0 + i) & 255]);
    ASSERT_EQ(static_cast<int32_t>(seen.size()), expect);
    for (const drawn &d : seen) {
      EXPECT_EQ(d.box, r.box);
      EXPECT_EQ(d.billboard, r.billboard);
      EXPECT_EQ(d.n, r.n);
      if (r.on) {
        EXPECT_TRUE(r.on(randtab[(16 * d.z + d.x) & 255]));
      }
    }
    // Half of the cells for bit 2, a quarter for the two low bits.
    if (r.on == bit2) {
      EXPECT_NEAR(expect, 128, 32);
    } else if (r.on == low3) {
      EXPECT_NEAR(expect, 64, 24);
    }
  }
  // Fog at 50 draws to 52.
  EXPECT_EQ(massboxrange(1, 50), 52.0f);
  EXPECT_EQ(massboxrange(0, 50), 500.0f);
  EXPECT_EQ(massboxrange(1, 900), 500.0f);
}

TEST_F(MassBoxes, FartherCellsComeFirstAlongTheHeading) {
  mbat(30, 40) = mbat(31, 40) = mbat(30, 41) = 1;
  const struct {
    float yaw;
    std::vector<std::pair<int32_t, int32_t>> order;
  } rows[] = {
      {0, {{31, 40}, {30, 40}, {30, 41}}},
      {180, {{30, 41}, {30, 40}, {31, 40}}},
      {-90, {{30, 40}, {30, 41}, {31, 40}}},  // x the outer loop
      {90, {{31, 40}, {30, 41}, {30, 40}}},
  };
  for (const auto &r : rows) {
    seen.clear();
    massboxcells(35, 45, 0, 0, 599, 599, 500, r.yaw, recorder);
    std::vector<std::pair<int32_t, int32_t>> got;
    for (const drawn &d : seen) got.push_back({d.x, d.z});
    EXPECT_EQ(got, r.order) << r.yaw;
  }
}

TEST_F(MassBoxes, ABoxAboveTheHighestIsReportedAndSkipped) {
  dbglevel = 1;
  bvtest::readlog();
  EXPECT_EQ(mbdrawable(2, 5, 6), 1);
  EXPECT_EQ(mbdrawable(3, 5, 6), 0);
  EXPECT_NE(bvtest::readlog().find("*** Warning: Trying to draw mb 3 at 5,6\n"), std::string::npos);
  EXPECT_EQ(mbdrawable(MAXMASSBOX + 5, 5, 6), 0);
  lastmassbox = 0;  // the check holds only above box 0
  EXPECT_EQ(mbdrawable(7, 1, 1), 1);
}

}  // namespace

}  // namespace ground_test_file
