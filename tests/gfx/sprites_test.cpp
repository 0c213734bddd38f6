// The sprite manager under the virtual display: texture slots per draw
// mode, cached sizes, replacement pictures and what the modes draw.
#include <GL/gl.h>

#include <string>
#include <vector>

#include "foundation/tga.h"
#include "gfx/frame.h"
#include "gfx/renderstate.h"
#include "gfx/sprites.h"
#include "gfx/textures.h"
#include "gfx/window.h"
#include "mods/modexec.h"
#include "tests/gfx/gfxfixture.h"

namespace {

enum { UNITS = 33, BUTTONS = 28 };

class Sprites : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    initsprites(ORV4_DATADIR);
    clearreplsprites();
    flushsprites();
  }
  void TearDown() override {
    clearreplsprites();
    flushsprites();
    WindowTest::TearDown();
  }
};

std::vector<int32_t> slotmodes(int32_t file, int32_t nr) {
  std::vector<int32_t> v;
  for (int32_t s = 0; s < SPRSLOTS; s++) v.push_back(sprtexmode(file, nr, s));
  return v;
}

// A picture file of w x h in one colour.
std::string picture(const char *name, int32_t w, int32_t h) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 200);
  EXPECT_EQ(savetga32(rgba.data(), w, h, name), 1);
  return name;
}

// The window pixel's colour at virtual GUI units (x, y).
std::vector<int32_t> pixelat(float x, float y) {
  uint8_t p[4] = {0, 0, 0, 0};
  glReadPixels(static_cast<GLint>(x * scrw / vscrw), static_cast<GLint>(y * scrh / vscrh), 1, 1, GL_RGBA,
               GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}

}  // namespace

TEST_F(Sprites, ModesShareSlotsAndAFifthModeEvictsOne) {
  const uint32_t t4 = gettex(UNITS, 10, 4);
  EXPECT_NE(t4, 0u);
  EXPECT_EQ(gettex(UNITS, 10, 14), t4);  // 14 draws the texture of 4
  EXPECT_EQ(slotmodes(UNITS, 10), (std::vector<int32_t>{4, -1, -1, -1}));
  for (int32_t m : {5, 6, 7}) gettex(UNITS, 10, m);
  EXPECT_EQ(slotmodes(UNITS, 10), (std::vector<int32_t>{4, 5, 6, 7}));
  const int32_t before = texmade;
  const int32_t slot = fsa(UNITS, 10, 8, 0);
  EXPECT_EQ(texmade, before + 1);
  std::vector<int32_t> modes = slotmodes(UNITS, 10);
  EXPECT_EQ(modes[slot], 8);
  int32_t kept = 0;
  for (int32_t m : modes) kept += m >= 4 && m <= 7;
  EXPECT_EQ(kept, 3);
}

TEST_F(Sprites, SizesAreKnownOnlyOnceFetched) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EQ(spriteheight(UNITS, 20), 0);
  EXPECT_EXIT(spritewidth(UNITS, 20), testing::ExitedWithCode(1), "spritewidth: unfetched spr");
  gettex(UNITS, 20, 4);
  EXPECT_EQ(spritewidth(UNITS, 20), 32);
  EXPECT_EQ(spriteheight(UNITS, 20), 32);
  flushsprites();
  EXPECT_EQ(spriteheight(UNITS, 20), 0);
  // Every table is indexed by the file: a negative one is refused too.
  EXPECT_EXIT(gettex(-1, 0, 4), testing::ExitedWithCode(1), "ConvArmyNbr: error!");
  EXPECT_EXIT(spriteheight(-1, 0), testing::ExitedWithCode(1), "ConvArmyNbr: error!");
  // A number equal to the count passes the manager and is refused by cst.
  EXPECT_EXIT(gettex(BUTTONS, 96, 4), testing::ExitedWithCode(1), "cst: bad sprnr");  // the sheet holds 96
}

TEST_F(Sprites, ReplacementsKeepOneEntryPerSprite) {
  sprmodhooks();
  EXPECT_EQ(modhooks.replacesprite, replacesprite);
  EXPECT_EQ(modhooks.clearreplsprites, clearreplsprites);
  const std::string big = picture("repl_big.tga", 40, 20), other = picture("repl_other.tga", 12, 6);
  const int32_t i = modhooks.replacesprite(UNITS, 5, 1, big.c_str());
  ASSERT_GE(i, 0);
  gettex(UNITS, 5, 4);
  EXPECT_EQ(spritewidth(UNITS, 5), 20);  // double resolution: half size
  EXPECT_EQ(spriteheight(UNITS, 5), 10);
  EXPECT_EQ(replacesprite(UNITS, 5, 0, other.c_str()), i);
  EXPECT_EQ(highreplspr, i);
  EXPECT_EQ(spriteheight(UNITS, 5), 0);  // replacing flushes the sizes
  gettex(UNITS, 5, 4);
  EXPECT_EQ(spritewidth(UNITS, 5), 12);
  replacesprite(UNITS, 5, 0, nullptr);
  EXPECT_EQ(findreplspr(UNITS, 5), -1);
  gettex(UNITS, 5, 4);
  EXPECT_EQ(spritewidth(UNITS, 5), 32);  // the sheet's own picture again
  EXPECT_EQ(replacesprite(UNITS, SPRMAX, 0, big.c_str()), -1);
}

TEST_F(Sprites, ModesDrawWhatTheyPromise) {
  // The close button: a square of (128, 48, 48) with a light cross, drawn
  // ten times its size over grey. Its column 3, row 12 from the top is the
  // square's colour; its corner is transparent.
  struct Case {
    int32_t mode;
    float tint;  // the quad colour's red
    std::vector<int32_t> square, corner;
  } cases[] = {
      {0, 1, {128, 48, 48}, {0, 0, 0}},        // opaque: the corner is black
      {4, 1, {128, 48, 48}, {128, 128, 128}},  // the picture's alpha
      {14, 0.5f, {64, 48, 48}, {128, 128, 128}},  // the same texture, tinted by the colour
      {8, 1, {40, 40, 40}, {3, 3, 3}},         // a dark silhouette: alpha by darkness
  };
  texmipmaps = 0;  // the picture's own 24 x 24 texels, not GLU's rescaled ones
  for (const Case &c : cases) {
    flushsprites();
    set2dprojection();
    glClearColor(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(c.tint, 1, 1, 1);
    drawspr(BUTTONS, 35, c.mode, 100, 100, 240, 240);
    glFinish();
    const std::vector<int32_t> sq = pixelat(135, 100 + 115), co = pixelat(101, 100 + 239);
    for (int32_t k = 0; k < 3; k++) {
      EXPECT_NEAR(sq[k], c.square[k], 3) << "mode " << c.mode << " channel " << k;
      EXPECT_NEAR(co[k], c.corner[k], 3) << "mode " << c.mode << " channel " << k;
    }
    resetglstate();
  }
  glClearColor(0, 0, 0, 0);
  texmipmaps = 1;
}

TEST_F(Sprites, ASecondFrameOfAScreenMakesNoTexture) {
  auto screen = [] {
    set2dprojection();
    for (int32_t nr = 0; nr < 8; nr++) drawspr(UNITS, nr, nr % 2 ? 4 : 14, 10.0f + 40 * nr, 10, 32, 32);
    drawrotspr(BUTTONS, 40, 2, 400, 300, 24, 24, 30);
    dsa(BUTTONS, 35, 4, 500, 300, 24, 24, -1, 1);
    Draw3dSprite(UNITS, 3, 8, 0, 0, -5, 1, 1);
    swapbuffers();
  };
  const int32_t start = texmade;
  screen();
  EXPECT_EQ(texmade - start, 11);
  const int32_t second = texmade;
  screen();
  EXPECT_EQ(texmade, second);
}
