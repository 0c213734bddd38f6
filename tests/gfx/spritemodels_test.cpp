// Models from sprite pictures: the opaque boxes, the packed composite, the
// planes and the flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/sheetfile.h"
#include "foundation/t3f.h"
#include "gfx/spritemodels.h"

namespace {

// An RGBA picture, row 0 first, opaque over columns c0..c1 and rows r0..r1.
std::vector<uint8_t> spritepic(int32_t w, int32_t h, int32_t c0, int32_t c1, int32_t r0, int32_t r1) {
  std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4, 0);
  for (int32_t y = r0; y <= r1; y++)
    for (int32_t x = c0; x <= c1; x++) {
      uint8_t *q = &p[(static_cast<size_t>(y) * w + x) * 4];
      q[0] = 200, q[1] = 100, q[2] = 50, q[3] = 255;
    }
  return p;
}

float extent(const tmod &m, int32_t axis, bool hi) {
  float v = m.pos[axis];
  for (int32_t i = 0; i < m.ntri * 3; i++) v = hi ? std::max(v, m.pos[3 * i + axis]) : std::min(v, m.pos[3 * i + axis]);
  return v;
}

class SpriteModel : public testing::Test {
 protected:
  void SetUp() override { DeinitTavrelModel(); }
  void TearDown() override { DeinitTavrelModel(); }
};

TEST_F(SpriteModel, FrontOnlyPicture) {
  const std::vector<uint8_t> f = spritepic(40, 100, 10, 29, 0, 89);
  const int32_t n = CTMFI(f.data(), 40, 100, nullptr, 0, 0, nullptr, 0, 0, 1, 2, 0, 2, 0, 0, 1);
  const tmod &m = tmods[n];
  const texobj &t = texobjs[m.tex[0]];
  EXPECT_EQ(t.w, 32);
  EXPECT_EQ(t.h, 128);
  EXPECT_EQ(t.alpha, 1);
  EXPECT_EQ(m.flags, 22u);
  EXPECT_EQ(m.ntri, 2);
  EXPECT_EQ(m.tag, 2);
  EXPECT_STREQ(m.name, "fmfi32 proper1");
  EXPECT_EQ(m.nlists, -1);
  EXPECT_FLOAT_EQ(extent(m, 0, false), -0.2f);
  EXPECT_FLOAT_EQ(extent(m, 0, true), 0.18f);
  EXPECT_FLOAT_EQ(extent(m, 1, false), 0);
  EXPECT_FLOAT_EQ(extent(m, 1, true), 1.78f);
  EXPECT_FLOAT_EQ(extent(m, 2, true), 0);
  // Front-face order: vertex 0 at (x1, y0; u1, va), vertex 1 at (x1, y1; u1, vb).
  EXPECT_FLOAT_EQ(m.uv[0], 0.625f);
  EXPECT_FLOAT_EQ(m.uv[1], 0);
  EXPECT_FLOAT_EQ(m.uv[3], 90.0f / 128);
  EXPECT_FLOAT_EQ(m.uv[4], 0);
  EXPECT_FLOAT_EQ(m.norm[2], 1);
  // The composite holds the box from row 0.
  EXPECT_EQ(t.pixels[3], 255);
  EXPECT_EQ(t.pixels[(89 * 32 + 19) * 4 + 3], 255);
  EXPECT_EQ(t.pixels[(90 * 32) * 4 + 3], 0);
  EXPECT_EQ(t.pixels[20 * 4 + 3], 0);
}

// Sides, boxes and tops: the plane count and the flags, and where the top lies.
TEST_F(SpriteModel, BoxesAndTops) {
  const std::vector<uint8_t> f = spritepic(40, 100, 10, 29, 0, 89), s = spritepic(30, 100, 5, 24, 0, 79),
                             top = spritepic(20, 20, 0, 19, 0, 19);
  struct Case {
    bool withtop;
    float factor;
    uint32_t flags;
    int32_t ntri;
    float toph;
  } cases[] = {
      {false, 1, 22, 8, 0},
      {true, 1, 20, 10, 79 * 0.02f},
      {true, 0.95f, 22, 10, 0.95f * 2},
  };
  for (const Case &c : cases) {
    DeinitTavrelModel();
    const int32_t n = CTMFI(f.data(), 40, 100, s.data(), 30, 100, c.withtop ? top.data() : nullptr, 20, 20,
                            c.factor, 2, 0, 2, 0, S2T_BOX, 1);
    const tmod &m = tmods[n];
    EXPECT_EQ(m.flags, c.flags) << c.factor;
    EXPECT_EQ(m.ntri, c.ntri) << c.factor;
    if (c.withtop) {
      EXPECT_FLOAT_EQ(m.pos[9 * 8 + 1], c.toph) << c.factor;
      EXPECT_FLOAT_EQ(m.norm[9 * 8 + 1], 1) << c.factor;
    }
    // The box's front lies at the side's far edge, its back at the near one.
    EXPECT_FLOAT_EQ(m.pos[2], (24 - 15) * 0.02f);
    EXPECT_FLOAT_EQ(m.pos[18 + 2], (5 - 15) * 0.02f);
  }
}

TEST_F(SpriteModel, RefusesAPictureOfOneRow) {
  const std::vector<uint8_t> f = spritepic(40, 100, 10, 29, 50, 50);
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the window may be open
  EXPECT_EXIT(CTMFI(f.data(), 40, 100, nullptr, 0, 0, nullptr, 0, 0, 1, 2, 0, 2, 0, 0, 1),
              testing::ExitedWithCode(1), "empty front img");
  const std::vector<uint8_t> blank(16, 0);
  EXPECT_EXIT(CTMFI(blank.data(), 2, 2, nullptr, 0, 0, nullptr, 0, 0, 1, 2, 0, 2, 0, 0, 1),
              testing::ExitedWithCode(1), "empty front img");
}

// A composite side above 2048 keeps its size.
TEST_F(SpriteModel, LargeCompositeIsNotRounded) {
  const std::vector<uint8_t> f = spritepic(4, 2100, 0, 3, 0, 2099);
  const int32_t n = CTMFI(f.data(), 4, 2100, nullptr, 0, 0, nullptr, 0, 0, 1, 2, 0, 2, 0, 0, 1);
  EXPECT_EQ(texobjs[tmods[n].tex[0]].h, 2100);
  EXPECT_EQ(texobjs[tmods[n].tex[0]].w, 8);
}

// From a sprite sheet: the sprite is turned bottom row first.
TEST_F(SpriteModel, FromASheet) {
  sheetentry e;
  e.w = 40;
  e.h = 100;
  e.unpacked.assign(40 * 100, 0);
  for (int32_t y = 10; y < 100; y++)  // rows from the top: opaque except the top 10
    for (int32_t x = 10; x < 30; x++) e.unpacked[y * 40 + x] = 0xf800;
  const std::vector<uint8_t> sheet = writesheet(2, {e});
  const int32_t n = S2T(sheet.data(), 0, -1, -1, 1, 2, 0, 0, 1);
  const tmod &m = tmods[n];
  EXPECT_EQ(m.flags, 22u);
  EXPECT_EQ(texobjs[m.tex[0]].h, 128);
  EXPECT_FLOAT_EQ(extent(m, 1, false), 0);
  EXPECT_FLOAT_EQ(extent(m, 1, true), 1.78f);
  EXPECT_EXIT(S2T(sheet.data(), 3, -1, -1, 1, 2, 0, 0, 1), testing::ExitedWithCode(1), "S2T: bad front");
}

}  // namespace
