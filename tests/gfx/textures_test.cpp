// Textures: mipmaps, halving to the largest size, alpha keys and the
// colour of transparent pixels.
#include <GL/gl.h>

#include <string>
#include <vector>

#include "foundation/heap.h"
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
