// GUI areas, the help popup and the sparks under the virtual display: the
// area table's limit, off-screen sprites, drawing order, the untinted
// sprite rule read back from the frame, the fade-in on the test's clock,
// the popup's place, and sparks that never touch the game's generator.
#include <SDL.h>

#include <cstring>
#include <string>

#include "foundation/random.h"
#include "foundation/sheetfile.h"
#include "foundation/sprfiles.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/particles.h"
#include "gfx/sprites.h"
#include "gfx/window.h"
#include "gui/boxitems.h"
#include "gui/gui.h"
#include "gui/guiareas.h"
#include "gui/layout.h"
#include "tests/gui/guifixture.h"
#include "tests/support/display/vdisplay.h"

namespace {

enum { BUTTONS = 28 };  // the GUI's sprite sheet

int32_t px(float vx) { return static_cast<int32_t>(vx * scrw / vscrw); }
int32_t py(float vy) { return static_cast<int32_t>(vy * scrh / vscrh); }

// Channel sums over a rectangle of the last frame, in virtual units.
void sums(float x, float y, float w, float h, double out[3]) {
  out[0] = out[1] = out[2] = 0;
  for (int32_t yy = py(y); yy < py(y + h); yy++)
    for (int32_t xx = px(x); xx < px(x + w); xx++)
      for (int32_t c = 0; c < 3; c++) out[c] += lastframe.at(xx, yy, c);
}

void frame() {
  guievent(0, -50, -50, 0, 0, 1);
  drawframe(0, BG_BLACK);
}

}  // namespace

TEST_F(GuiTest, TheAreaAfterTheLastIsRefusedWithAWarning) {
  const int32_t before = logcount("Warning: out of guiareas");
  for (int32_t i = 0; i < MAXGUIAREAS; i++) ASSERT_EQ(AGR(0, 0, 0, 1, 1, 1, 1, 1, 1), i);
  EXPECT_EQ(AGR(0, 0, 0, 1, 1, 1, 1, 1, 1), -1);
  EXPECT_EQ(logcount("Warning: out of guiareas"), before + 1);
  cleargui();
}

using GuiAreas = GuiWindowTest;

TEST_F(GuiAreas, OffScreenOrderTintAndFade) {
  fakeclock_on();
  // Wholly left of the screen: nothing added.
  EXPECT_EQ(guisprite50(0, BUTTONS, 35, 4, -500, 100, 50, 50), 0);
  EXPECT_EQ(highestarea, -1);

  // The later of two overlapping areas covers the earlier one.
  AGR(0, 100, 100, 100, 100, 1, 0, 0, 1);
  AGR(0, 150, 150, 100, 100, 0, 0, 1, 1);
  frame();
  EXPECT_GT(lastframe.at(px(175), py(175), 2), 200);
  EXPECT_LT(lastframe.at(px(175), py(175), 0), 30);
  EXPECT_GT(lastframe.at(px(120), py(120), 0), 200);
  savescreen("gui_overlap");

  // Green exactly 1 is untinted; 0.99 is drawn in the colour. The sprite's
  // own mode is the tinting one, so only the rule decides.
  double plain[3], tinted[3];
  cleargui();
  guisprite(0, BUTTONS, 35, 14, 300, 200, 200, 200);
  guiareas[highestarea].green = 1;
  guiareas[highestarea].red = 0.5f;
  frame();
  sums(300, 200, 200, 200, plain);
  guiareas[highestarea].green = 0.99f;
  frame();
  sums(300, 200, 200, 200, tinted);
  ASSERT_GT(plain[1], 0);
  EXPECT_LT(tinted[0] / plain[0], 0.6) << "the colour's red applies";
  EXPECT_LT(tinted[1] / plain[1], 0.997);
  EXPECT_GT(tinted[1] / plain[1], 0.97);
  EXPECT_FLOAT_EQ(guiareas[guispritec(0, BUTTONS, 35, 4, 0, 0, 9, 9, 1, 1, 1, 1)].green, 0.99f);

  // After the fade-in an area fading from 0.5 reaches 0.8 in about 1.33 s.
  cleargui();
  guifadein();
  const int32_t a = AGS(0, 0.5f, 0.8f, 10, 10, 20, 20, 0, 0, 1, 1);
  const uint32_t start = fakeclock_now();
  fakeclock_add(667);
  guievent(0.667f, -50, -50, 0, 0, 1);
  EXPECT_NEAR(guiareas[a].alpha, 0.65f, 0.01f);
  while (guiareas[a].alpha < 0.8f && fakeclock_now() - start < 3000) {
    fakeclock_add(10);
    guievent(0.01f, -50, -50, 0, 0, 1);
  }
  EXPECT_NEAR(static_cast<double>(fakeclock_now() - start), 1333, 15);
  guifadestart = 0, guifadeon = 0;
}

TEST_F(GuiAreas, ThePointerPictureIsDrawnWhereThePointerIs) {
  gettex(BUTTONS, 35, 4);
  const float w = static_cast<float>(spritewidth(BUTTONS, 35)), h = static_cast<float>(spriteheight(BUTTONS, 35));
  ASSERT_GT(w, 0);
  auto pointerframe_at = [](float x, float y) {
    SDL_WarpMouse(static_cast<uint16_t>(windowx(x)), static_cast<uint16_t>(windowy(y)));
    for (int32_t i = 0; i < 3; i++) {
      cleargui();
      drawframe(0, BG_BLACK);
    }
  };
  double near[3], far[3];
  setguisound2(BUTTONS, 35);
  pointerframe_at(300, 300);
  sums(300 - w / 2, 300 - h / 2, w, h, near);
  sums(600, 100, w, h, far);
  EXPECT_GT(near[0] + near[1] + near[2], 0) << "centred on the pointer";
  EXPECT_EQ(far[0] + far[1] + far[2], 0);
  pointerframe_at(600 + w / 2, 100 + h / 2);
  sums(600, 100, w, h, far);
  EXPECT_GT(far[0] + far[1] + far[2], 0) << "it follows the pointer";
  // Cleared, or set to no sprite there is, nothing is drawn.
  for (const int32_t sheet : {-1, static_cast<int32_t>(SPRFILES)}) {
    setguisound2(sheet, sheet < 0 ? -1 : 35);
    EXPECT_EQ(pointersheet, -1);
    pointerframe_at(300, 300);
    sums(300 - w / 2, 300 - h / 2, w, h, near);
    EXPECT_EQ(near[0] + near[1] + near[2], 0) << sheet;
  }
}

TEST_F(GuiAreas, AThreeLinePopupLiesFromTenToFiftyTwo) {
  fakeclock_on();
  guiclick(5, 100, 300, 100, 50);
  guihelp("One line^Two lines^Three lines");
  pushmotion(px(150), scrh - py(325));
  drawframe(0, BG_BLACK);
  EXPECT_EQ(hoveraction(), 5);
  EXPECT_FLOAT_EQ(popuprect[1], 10);
  EXPECT_FLOAT_EQ(popuprect[1] + popuprect[3], 52);
  savescreen("gui_popup");
}

TEST_F(GuiAreas, SparksDrawFromTheRuntimeGenerator) {
  // A sprite without an opaque pixel emits nothing: one of the loaded
  // sheet's sprites with its pixels all made transparent.
  int32_t file = -1, blank = -1, w = 0, h = 0, flags = 0;
  uint8_t *sheet = nullptr;
  for (int32_t f = 0; f < SPRFILES && blank < 0; f++) {
    loadsprfile(f);
    sheet = sprfile(f);
    for (int32_t n = 0; sheet && n < sfs(sheet) && blank < 0; n++) {
      uint32_t uoff = 0, poff = 0;
      if (sprmeta(sheet, n, &w, &h, &flags, &uoff, &poff) && uoff) blank = n, file = f;
    }
  }
  ASSERT_GE(blank, 0) << "a sprite with unpacked pixels";
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) PSP(sheet, blank, x, y, 0);
  ASSERT_TRUE(ISB(sheet, blank));
  clearpart2d();
  const int32_t b = guisprite(0, file, blank, 4, 100, 100, 50, 50);
  guiareas[b].effect = 10;
  for (int32_t i = 0; i < 50; i++) guisparks(20);
  EXPECT_EQ(part2dhigh, -1);
  flushsprites();
  unloadsprfile(file);  // the sheet as shipped for the next tests

  // 100 frames of sparks leave the game's generator where it was.
  cleargui();
  const int32_t a = guisprite(0, BUTTONS, 35, 4, 100, 100, 100, 100);
  guiareas[a].effect = 10;
  seedrandom(31);
  const int32_t pos = randpos, shift = randshift, mix = randmix;
  fakeclock_on();
  for (int32_t i = 0; i < 100; i++) drawframe(0, BG_BLACK);
  EXPECT_EQ(randpos, pos);
  EXPECT_EQ(randshift, shift);
  EXPECT_EQ(randmix, mix);
  EXPECT_GE(part2dhigh, 0) << "the sparks were emitted";
}
