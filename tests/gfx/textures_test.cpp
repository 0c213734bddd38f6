// Textures: mipmaps, halving to the largest size, alpha keys and the
// colour of transparent pixels.
#include <GL/gl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/heap.h"
#include "foundation/sheetfile.h"
#include "foundation/tga.h"
#include "gfx/renderstate.h"
#include "gfx/textures.h"
#include "tests/gfx/gfxfixture.h"

namespace {

uint8_t *picture(int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  uint8_t *p = static_cast<uint8_t *>(mymalloc(w * h * 4));
  for (int32_t i = 0; i < w * h; i++) p[i * 4] = r, p[i * 4 + 1] = g, p[i * 4 + 2] = b, p[i * 4 + 3] = a;
  return p;
}

GLint level(int32_t lv, GLenum what) {
  GLint v = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, lv, what, &v);
  return v;
}

GLint param(GLenum what) {
  GLint v = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, what, &v);
  return v;
}

void drop(uint32_t t) {
  settexmode(0, -1);
  const GLuint n = t;
  glDeleteTextures(1, &n);
}

}  // namespace

using Textures = WindowTest;

TEST_F(Textures, SmallPicturesGetNoMipmaps) {
  struct {
    int32_t side;
    GLint minfilter;
    GLint level1;  // width of mipmap level 1, 0 when there is none
  } cases[] = {{2, GL_LINEAR, 0}, {3, GL_LINEAR, 0}, {8, GL_LINEAR_MIPMAP_NEAREST, 4}};
  texmipmaps = 1;
  for (auto &c : cases) {
    uint8_t *p = picture(c.side, c.side, 10, 20, 30, 255);
    const uint32_t t = rgba2t(c.side, c.side, p, 0, 0);
    myfree(p);
    EXPECT_EQ(param(GL_TEXTURE_MIN_FILTER), c.minfilter) << c.side;
    EXPECT_EQ(level(0, GL_TEXTURE_WIDTH), c.side);
    EXPECT_EQ(level(1, GL_TEXTURE_WIDTH), c.level1) << c.side;
    drop(t);
  }
}

TEST_F(Textures, LargePicturesAreHalvedToTheLimit) {
  const int32_t w = 4096, h = 1024;
  std::vector<uint8_t> pix(static_cast<size_t>(w) * h * 4, 90);
  ASSERT_EQ(savetga32(pix.data(), w, h, "wide.tga"), 1);
  const uint32_t t = CreateMaxTexture("wide.tga", 0, 100, 0, 1024);
  EXPECT_EQ(lastimgw, 4096);
  EXPECT_EQ(lastimgh, 1024);
  EXPECT_EQ(level(0, GL_TEXTURE_WIDTH), 1024);
  EXPECT_EQ(level(0, GL_TEXTURE_HEIGHT), 256);
  drop(t);
}

TEST_F(Textures, AlphaKeysOfRgbPictures) {
  struct {
    int32_t mode;
    uint8_t rgb[3];
    uint8_t alpha;
  } cases[] = {
      {4, {64, 64, 64}, 0}, {4, {70, 64, 64}, 48}, {4, {100, 64, 64}, 255}, {1, {0, 0, 0}, 0},
      {1, {0, 0, 1}, 255},  {2, {128, 128, 128}, 0}, {3, {10, 10, 10}, 240}, {3, {20, 10, 10}, 255},
      {0, {0, 0, 0}, 255},
  };
  for (auto &c : cases) {
    // Four pixels, so that the texture is made of this picture alone.
    std::vector<uint8_t> rgb;
    for (int32_t i = 0; i < 4; i++) rgb.insert(rgb.end(), c.rgb, c.rgb + 3);
    const uint32_t t = rgb2t(2, 2, rgb.data(), c.mode, 0);
    uint8_t back[16] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back);
    EXPECT_EQ(back[3], c.alpha) << "mode " << c.mode << " (" << +c.rgb[0] << ", " << +c.rgb[1] << ", " << +c.rgb[2]
                                << ")";
    drop(t);
  }
}

TEST(TextureEdges, TransparentPixelsTakeTheirNeighboursColour) {
  // No opaque neighbour anywhere: the last average, grey in a fresh program.
  alphaedgecol[0] = alphaedgecol[1] = alphaedgecol[2] = 128;
  std::vector<uint8_t> clear(3 * 3 * 4, 0);
  fillalphaedges(3, 3, clear.data());
  for (size_t i = 0; i < clear.size(); i += 4) {
    EXPECT_EQ(clear[i], 128);
    EXPECT_EQ(clear[i + 3], 0);
  }
  // One opaque pixel at the left of a row of four: its neighbour takes its
  // colour, and the pixels beyond carry that average on.
  std::vector<uint8_t> row = {10, 20, 30, 255, 0, 0, 0, 0, 0, 0, 0, 0, 200, 100, 50, 255};
  fillalphaedges(4, 1, row.data());
  EXPECT_EQ(std::vector<uint8_t>(row.begin() + 4, row.begin() + 8), (std::vector<uint8_t>{10, 20, 30, 0}));
  EXPECT_EQ(std::vector<uint8_t>(row.begin() + 8, row.begin() + 12), (std::vector<uint8_t>{200, 100, 50, 0}));
  EXPECT_EQ(alphaedgecol[0], 200);
}

namespace {

// A one-entry sheet in memory: white, grey, red and a transparent pixel.
std::vector<uint8_t> strip() {
  sheetentry e;
  e.w = 4;
  e.h = 1;
  e.unpacked = {0xffff, 0x8410, 0xf800, 0};
  return writesheet(2, {e});
}

std::vector<uint8_t> texels(uint32_t t, int32_t n) {
  std::vector<uint8_t> v(static_cast<size_t>(n) * 4);
  settexmode(static_cast<int32_t>(t), -1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, v.data());
  return v;
}

}  // namespace

TEST_F(Textures, SheetEntriesByAlphaModeColourEffectAndBrightness) {
  struct Case {
    int32_t alphamode, effect, brightness;
    int32_t px[3][4];  // white, grey, red; a colour of -1 is not looked at
  } cases[] = {
      {0, 0, 100, {{248, 252, 248, 255}, {128, 128, 128, 255}, {248, 0, 0, 255}}},
      {1, 0, 100, {{-1, -1, -1, 0}, {128, 128, 128, 255}, {248, 0, 0, 255}}},
      {2, 0, 100, {{248, 252, 248, 249}, {128, 128, 128, 128}, {248, 0, 0, 82}}},
      {3, 0, 100, {{-1, -1, -1, 0}, {135, 131, 135, 122}, {255, 3, 7, 167}}},
      {5, 0, 100, {{250, 250, 250, 255}, {128, 128, 128, 255}, {87, 87, 87, 255}}},
      {4, 1, 100, {{7, 3, 7, 255}, {127, 127, 127, 255}, {7, 255, 255, 255}}},
      {4, 2, 100, {{124, 252, 0, 255}, {64, 128, 0, 255}, {124, 0, 0, 255}}},
      {4, 0, 200, {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 0, 0, 255}}},
  };
  std::vector<uint8_t> sheet = strip();
  const int32_t keep[3] = {spritetint[0], spritetint[1], spritetint[2]};
  spritetint[0] = 128, spritetint[1] = 256, spritetint[2] = 0;
  texmipmaps = 0;
  for (const Case &c : cases) {
    const uint32_t t = cst(sheet.data(), 0, c.alphamode, c.effect, c.brightness, 0);
    EXPECT_EQ(cstw, 4);
    EXPECT_EQ(csth, 1);
    const std::vector<uint8_t> v = texels(t, 4);
    for (int32_t p = 0; p < 3; p++)
      for (int32_t k = 0; k < 4; k++) {
        if (c.px[p][k] < 0) continue;
        EXPECT_EQ(v[p * 4 + k], c.px[p][k]) << "mode " << c.alphamode << " effect " << c.effect << " pixel " << p
                                            << " channel " << k;
      }
    drop(t);
  }
  // The rightmost column with a visible pixel and its alpha: the transparent
  // pixel counts only where the mode makes it opaque.
  drop(cst(sheet.data(), 0, 0, 0, 100, 0));
  EXPECT_EQ(cstcol, 3);
  EXPECT_EQ(cstalpha, 255);
  drop(cst(sheet.data(), 0, 2, 0, 100, 0));
  EXPECT_EQ(cstcol, 2);
  EXPECT_EQ(cstalpha, 82);
  // Frost: a floor of 50..149 and a blue of at least 176.
  const std::vector<uint8_t> f = texels(cst(sheet.data(), 0, 4, 3, 100, 0), 4);
  EXPECT_EQ(f[8], 255);
  EXPECT_GE(f[9], 50);
  EXPECT_LE(f[9], 149);
  EXPECT_EQ(f[10], 176);
  drop(boundtex());
  texmipmaps = 1;
  for (int32_t i = 0; i < 3; i++) spritetint[i] = keep[i];
}

TEST_F(Textures, SheetEntriesOfWidthZeroAndWholeSheetFiles) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  sheetentry wide;
  wide.w = 0;  // 256
  wide.h = 2;
  wide.unpacked.assign(512, 0x07e0);
  std::vector<uint8_t> sheet = writesheet(2, {wide, wide, wide});
  drop(cst(sheet.data(), 0, 0, 0, 100, 0));
  EXPECT_EQ(cstw, 256);
  EXPECT_EXIT(cst(sheet.data(), 3, 0, 0, 100, 0), testing::ExitedWithCode(1), "cst: bad sprnr");
  FILE *f = fopen("three.trs", "wb");
  ASSERT_TRUE(f);
  fwrite(sheet.data(), 1, sheet.size(), f);
  fclose(f);
  uint32_t tex[3] = {0, 0, 0};
  EXPECT_EQ(cstfile("three.trs", tex, 2, 0, 0, 100), 3);
  EXPECT_NE(tex[0], 0u);
  EXPECT_NE(tex[1], 0u);
  EXPECT_EQ(tex[2], 0u);
  drop(tex[0]);
  drop(tex[1]);
  // A cut file is refused before any entry is read.
  f = fopen("cut.trs", "wb");
  ASSERT_TRUE(f);
  fwrite(sheet.data(), 1, sheet.size() / 2, f);
  fclose(f);
  EXPECT_EXIT(cstfile("cut.trs", tex, 3, 0, 0, 100), testing::ExitedWithCode(1), "cstfile: cut.trs is damaged");
}
