// The height board: bounds, bumps, layers, hill clusters and smoothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "foundation/random.h"
#include "mapgen/heightboard.h"
#include "tests/support/randdraws.h"

namespace {

std::vector<int32_t> progresscalls;
void recordprogress(int32_t v) { progresscalls.push_back(v); }

class HeightBoard : public testing::Test {
 protected:
  void SetUp() override {
    seedrandom(1234);
    progresscalls.clear();
  }
  void TearDown() override { freerandboard(); }
};

TEST_F(HeightBoard, OutsideTheBoardReadsTheOutsideLevelAndIgnoresWrites) {
  InitRandboard(4, 3, 7.5f, 0.0f);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {4, 0}, {0, -1}, {0, 3}}) {
    EXPECT_EQ(GetLevel(x, y), 7.5f);
    PutLevel(x, y, 99.0f);
  }
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 4; x++) EXPECT_EQ(GetLevel(x, y), 7.5f);
}

// Boards of other sizes one after the other, as the battle fields and the
// maps make them: each has every cell of its own and the level it was made
// with, whatever block the one before left.
TEST_F(HeightBoard, BoardsMadeInTurnHaveTheirOwnSizeAndLevels) {
  struct boardcase {
    int32_t w, h;
    float start;
  };
  const boardcase cases[] = {{4, 3, 7.5f}, {12, 10, 2.0f}, {12, 10, -3.0f}, {3, 4, 1.0f}, {40, 30, 9.0f}, {4, 3, 5.0f}};
  for (const boardcase &c : cases) {
    InitRandboard(c.w, c.h, c.start, 0.0f);
    for (int32_t y = 0; y < c.h; y++)
      for (int32_t x = 0; x < c.w; x++) ASSERT_EQ(GetLevel(x, y), c.start) << c.w << "x" << c.h;
    for (int32_t y = 0; y < c.h; y++)
      for (int32_t x = 0; x < c.w; x++) PutLevel(x, y, static_cast<float>(x + y));
    EXPECT_EQ(GetLevel(c.w - 1, c.h - 1), static_cast<float>(c.w + c.h - 2));
    EXPECT_EQ(GetLevel(c.w, c.h - 1), c.start);  // outside
    freerandboard();
    EXPECT_EQ(randboard.cells, nullptr);
  }
}

TEST_F(HeightBoard, BadSizesAndMissingBoardsAreFatal) {
  EXPECT_EXIT(InitRandboard(0, 5, 1.0f, 0.0f), testing::ExitedWithCode(1), "InitRandboard, bad!");
  EXPECT_EXIT(GetLevel(0, 0), testing::ExitedWithCode(1), "GetLevel: init randboard first");
  EXPECT_EXIT(PutLevel(0, 0, 1), testing::ExitedWithCode(1), "PutLevel: init randboard first");
  EXPECT_EXIT(CRH(4, 4, nullptr, 1, 1, 0, nullptr), testing::ExitedWithCode(1), "CRH: bad array");
}

TEST_F(HeightBoard, StartLevelMinusOneDrawsNothing) {
  randstate before = nowrand();
  InitRandboard(8, 8, -1.0f, 1.0f);
  EXPECT_EQ(drawssince(before), 0);
  InitRandboard(8, 8, 0.0f, 1.0f);
  EXPECT_EQ(drawssince(before), 64);
}

TEST_F(HeightBoard, BumpOfRadiusOneChangesOnlyItsCentreAndRadiusZeroNothing) {
  InitRandboard(5, 5, 0.0f, 0.0f);
  bumpboard(2, 2, 1, 3.0f);
  for (int y = 0; y < 5; y++)
    for (int x = 0; x < 5; x++) EXPECT_EQ(GetLevel(x, y), x == 2 && y == 2 ? 3.0f : 0.0f) << x << "," << y;
  bumpboard(2, 2, 0, 3.0f);
  EXPECT_EQ(GetLevel(2, 2), 3.0f);
  bumpboard(0, 0, 2, 4.0f);  // a cap: (r² - d²) / r² of the peak, cut at the board's edge
  EXPECT_EQ(GetLevel(0, 0), 4.0f);
  EXPECT_EQ(GetLevel(1, 0), 3.0f);
  EXPECT_EQ(GetLevel(1, 1), 2.0f);
}

// Every bump adds (r² - d²) / r² of its peak in float steps, cell by cell:
// the radii the fractal uses, others, centres off the board and cut by its
// edges, on a board of uneven heights.
TEST_F(HeightBoard, BumpsAddTheirCapToTheBit) {
  const int32_t w = 150, h = 97;
  InitRandboard(w, h, 3.0f, 2.0f);
  std::vector<float> want(randboard.cells, randboard.cells + w * h);
  struct bump {
    int32_t cx, cy, r;
    float peak;
  };
  const bump bumps[] = {{75, 48, 64, 0.7f}, {10, 20, 1, -1.3f},  {0, 0, 2, 4.1f},     {149, 96, 3, 0.37f},
                        {-5, 50, 17, 2.2f}, {80, 110, 33, -0.9f}, {40, 30, 65, 0.11f}, {100, 5, 128, -0.013f},
                        {60, 60, 100, 1.7f}, {30, 90, 31, 5.5f},  {200, 40, 90, 0.5f}, {75, 48, 0, 9.0f},
                        {75, 48, -4, 9.0f}};
  for (const bump &b : bumps) {
    bumpboard(b.cx, b.cy, b.r, b.peak);
    const int32_t r2 = b.r * b.r;
    for (int32_t y = 0; y < h; y++)
      for (int32_t x = 0; x < w; x++) {
        const int32_t d2 = (b.cx - x) * (b.cx - x) + (b.cy - y) * (b.cy - y);
        if (b.r <= 0 || y < b.cy - b.r || y >= b.cy + b.r || d2 >= r2) continue;
        want[y * w + x] = want[y * w + x] + static_cast<float>(r2 - d2) / static_cast<float>(r2) * b.peak;
      }
    for (int32_t i = 0; i < w * h; i++)
      ASSERT_EQ(std::bit_cast<uint32_t>(randboard.cells[i]), std::bit_cast<uint32_t>(want[i]))
          << "r " << b.r << " cell " << i % w << "," << i / w;
  }
}

// The radii whose whole disc takes loops of fixed lengths, their neighbours
// and the large ones, with the centre where the disc just fits on the board
// and one cell further, where the board's edges cut it, at each side.
TEST_F(HeightBoard, BumpsJustInsideAndJustCutByTheEdgesAddTheirCapToTheBit) {
  const int32_t w = 530, h = 520;
  InitRandboard(w, h, 40.0f, 3.0f);
  std::vector<float> want(randboard.cells, randboard.cells + w * h);
  const int32_t radii[] = {2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129, 255, 256, 257};
  int32_t n = 0;
  for (int32_t r : radii) {
    const int32_t centres[][2] = {{r - 1, r - 1}, {r - 2, r - 1}, {r - 1, r - 2},     {w - r, h - r},
                                  {w - r + 1, h - r}, {w - r, h - r + 1}, {w / 2, h / 2}, {w - r, r - 1}};
    for (const auto &c : centres) {
      const int32_t cx = c[0], cy = c[1], r2 = r * r;
      const float peak = (n++ % 2 ? -0.37f : 1.9f) * static_cast<float>(r % 7 + 1);
      bumpboard(cx, cy, r, peak);
      for (int32_t y = std::max(cy - r, 0); y < std::min(cy + r, h); y++)
        for (int32_t x = std::max(cx - r, 0); x < std::min(cx + r + 1, w); x++) {
          const int32_t d2 = (cx - x) * (cx - x) + (cy - y) * (cy - y);
          if (d2 >= r2) continue;
          want[y * w + x] = want[y * w + x] + static_cast<float>(r2 - d2) / static_cast<float>(r2) * peak;
        }
      for (int32_t i = 0; i < w * h; i++)
        ASSERT_EQ(std::bit_cast<uint32_t>(randboard.cells[i]), std::bit_cast<uint32_t>(want[i]))
            << "r " << r << " centre " << cx << "," << cy << " cell " << i % w << "," << i / w;
    }
  }
}

// Without a progress the fractal draws through the generator's table in
// runs of bumps; with one, a draw at a time. Boards of other widths and
// heights, whose draws cross the table's end many times, come out the same.
TEST_F(HeightBoard, FractalInRunsIsTheFractalDrawnOneAtATime) {
  struct boardcase {
    int32_t w, h;
    uint32_t seed;
  };
  const boardcase cases[] = {{40, 24, 1234}, {530, 300, 77}, {90, 700, 5}, {3, 2, 31}, {512, 512, 9001}};
  for (const boardcase &c : cases) {
    seedrandom(c.seed);
    InitRandboard(c.w, c.h, 50.0f, 1.0f);
    randstate before = nowrand();
    fractalboard(0.4f, nullptr);
    const int32_t draws = drawssince(before);
    const int32_t next = random(1 << 20);
    std::vector<float> runs(randboard.cells, randboard.cells + c.w * c.h);
    seedrandom(c.seed);
    InitRandboard(c.w, c.h, 50.0f, 1.0f);
    before = nowrand();
    fractalboard(0.4f, recordprogress);
    EXPECT_EQ(drawssince(before), draws) << c.w << "x" << c.h;
    EXPECT_EQ(random(1 << 20), next) << c.w << "x" << c.h;
    for (int32_t i = 0; i < c.w * c.h; i++)
      ASSERT_EQ(std::bit_cast<uint32_t>(randboard.cells[i]), std::bit_cast<uint32_t>(runs[i]))
          << c.w << "x" << c.h << " cell " << i % c.w << "," << i / c.w;
  }
}

TEST_F(HeightBoard, FractalOnOneCellDrawsOnceAndChangesNothing) {
  InitRandboard(1, 1, 5.0f, 0.0f);
  randstate before = nowrand();
  fractalboard(1.0f, recordprogress);
  EXPECT_EQ(drawssince(before), 3);
  EXPECT_EQ(GetLevel(0, 0), 5.0f);
  EXPECT_EQ(progresscalls, std::vector<int32_t>{40});
}

TEST_F(HeightBoard, HillOfRadiusZeroDrawsThreeTimesAndChangesNothing) {
  InitRandboard(6, 6, 5.0f, 0.0f);
  randstate before = nowrand();
  hillboard(3, 3, 0);
  EXPECT_EQ(drawssince(before), 3);
  for (int y = 0; y < 6; y++)
    for (int x = 0; x < 6; x++) EXPECT_EQ(GetLevel(x, y), 5.0f);
}

TEST_F(HeightBoard, CreateWithoutHillsReportsOnlyItsFixedSteps) {
  std::vector<float> out(16);
  CRH(4, 4, out.data(), 150.0f, 0.5f, 0, recordprogress);
  EXPECT_EQ(progresscalls, (std::vector<int32_t>{0, 5, 40, 41, 41, 41, 41, 90, 99}));
  EXPECT_EQ(randboard.cells, nullptr);
  for (float v : out) EXPECT_NEAR(v, 150.0f, 5.0f);
}

TEST_F(HeightBoard, SmoothingWithoutSlopeOrDeviationPutsEveryCellOnTheMean) {
  InitRandboard(10, 8, 20.0f, 6.0f);
  double sum = 0;
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 10; x++) sum += GetLevel(x, y);
  float mean = static_cast<float>(sum / 80);
  int32_t big = -1;
  smoothboard(0, 0, 10, 8, 0.0f, 0.0f, &big);
  EXPECT_EQ(big, 80);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 10; x++) EXPECT_EQ(GetLevel(x, y), mean);
}

TEST_F(HeightBoard, SmoothingOnlyPullsCellsBeyondTheSoftLimit) {
  InitRandboard(4, 1, 0.0f, 0.0f);
  PutLevel(0, 0, 4.0f);  // mean 1; a flat plane with slope limit 0
  int32_t big = -1;
  smoothboard(0, 0, 4, 1, 0.0f, 4.0f, &big);
  // soft 1: 4 is 3 above, becomes 1 + 1 + 0.35 x 2; 0 lies within the soft band
  EXPECT_FLOAT_EQ(GetLevel(0, 0), 2.7f);
  EXPECT_EQ(GetLevel(1, 0), 0.0f);
  EXPECT_EQ(big, 0);
}

}  // namespace
