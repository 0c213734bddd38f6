// The GUI test screen under the virtual display, driven by SDL events the
// test pushes: every control clicked, right clicks, both shortcuts of one
// key, typing, the wheel, the popup on hover and Esc and Enter; one screen
// compared with a stored picture.
#include <SDL/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/frame.h"
#include "gfx/window.h"
#include "gui/boxitems.h"
#include "gui/gui.h"
#include "gui/guiareas.h"
#include "gui/testscreen.h"
#include "tests/gui/guifixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/vdisplay.h"

namespace {

// A click of the SDL button at a point of an area (fx, fy of its size).
void click(int32_t area, int32_t button, float fx = 0.5f, float fy = 0.5f) {
  const guiarea &g = guiareas[area];
  pushclick(g.x + g.w * fx, g.y + g.h * fy, button);
}

std::string here() {
  const std::string f = __FILE__;
  return f.substr(0, f.rfind('/'));
}

const char *pushed[2];
void (*screenswap)();
void typeafterfirstswap() {
  for (const char *k : pushed)
    if (k)
      for (const char *c = k; *c; c++) pushtyped(*c);
  pushed[0] = pushed[1] = nullptr;
  screenswap();
}

}  // namespace

using TestScreen = GuiWindowTest;

TEST_F(TestScreen, EveryControlByScriptedInput) {
  fakeclock_on();
  guitestvalues v = {0, 0, 50, "Bob"};
  guitestreset();
  pushmotion(1, 1);
  guitestpass(&v, 0);
  guitestpass(&v, 0);
  savescreen("guitest_start");

  // The stored picture, within a tolerance for renderer differences.
  EXPECT_EQ(matchpicture(lastframe, here() + "/guitest_ref.tga"), "");

  struct {
    int32_t action, button, expect;
  } clicks[] = {
      {TS_TEXT, 1, TS_TEXT},       {TS_TEXT, 3, -TS_TEXT},     {TS_TOGGLE, 1, TS_TOGGLE}, {TS_TOGGLE, 3, 0},
      {TS_RADIO2, 1, TS_RADIO2},   {TS_SPRITE, 1, TS_SPRITE},  {TS_SPRITE, 3, -TS_SPRITE},
      {TS_SUBBOX, 1, TS_SUBBOX},   {TS_ROW, 1, TS_ROW},        {TS_ROW + 2, 3, -TS_ROW - 2},
  };
  for (auto &c : clicks) {
    const int32_t a = findarea(c.action);
    ASSERT_GE(a, 0) << c.action;
    click(a, c.button);
    EXPECT_EQ(guitestpass(&v, 0), c.expect) << "action " << c.action << " button " << c.button;
    guitestpass(&v, 0);  // the button is up again
  }
  EXPECT_EQ(v.toggle, 1) << "flipped by the left click only";
  EXPECT_EQ(v.radio, 1);
  click(findarea(TS_RADIO1), 1);
  EXPECT_EQ(guitestpass(&v, 0), TS_RADIO1);
  EXPECT_EQ(v.radio, 0);
  guitestpass(&v, 0);

  // The slider at three quarters of its bar.
  int32_t slider = -1;
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].type == IT_SLIDER) slider = i;
  ASSERT_GE(slider, 0);
  const float sw3 = guiareas[slider].w;
  click(slider, 1, 0.75f);
  EXPECT_EQ(guitestpass(&v, 0), 0);
  EXPECT_NEAR(v.slider, (0.75f * sw3 - 5) / (sw3 - 10) * 100, 1.5f);
  guitestpass(&v, 0);

  // The wheel scrolls the list.
  const int32_t scroll = boxes[0].scroll;
  const int32_t row = findarea(TS_ROW + 5);
  ASSERT_GE(row, 0);
  click(row, SDL_BUTTON_WHEELDOWN);
  guitestpass(&v, 0);
  EXPECT_EQ(boxes[0].scroll, scroll + 40);
  guitestpass(&v, 0);
  EXPECT_EQ(boxes[0].scroll, scroll + 40) << "kept across the screen's passes";
  EXPECT_LT(findarea(TS_ROW), 0) << "the first row scrolled away";

  // A click empties the input; keys typed while it has the focus go in.
  int32_t input = -1;
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].type == IT_INPUT) input = i;
  ASSERT_GE(input, 0);
  click(input, 1);
  pushed[0] = "ag";
  screenswap = beforeswap_hook;
  beforeswap_hook = typeafterfirstswap;
  EXPECT_EQ(guitestpass(&v, 40), 0);
  beforeswap_hook = screenswap;
  EXPECT_STREQ(v.input, "ag") << "'g' typed, not its shortcut";
  pushmotion(1, 1);
  guitestpass(&v, 0);

  // Both shortcuts of one key, then Esc and Enter.
  pushtyped('g');
  EXPECT_EQ(guitestpass(&v, 0), TS_KEY);
  pushkey(SDLK_LCTRL, 0, KMOD_LCTRL, true);
  pushtyped('g', KMOD_LCTRL);
  EXPECT_EQ(guitestpass(&v, 0), TS_CTRLKEY);
  pushkey(SDLK_LCTRL, 0, 0, false);
  guitestpass(&v, 0);
  pushtyped(SDLK_ESCAPE);
  EXPECT_EQ(guitestpass(&v, 0), ACTION_EXIT);
  pushtyped(SDLK_RETURN);
  EXPECT_EQ(guitestpass(&v, 0), ACTION_EXIT);

  // Hovering the sprite shows its help; the popup is drawn.
  const int32_t spr = findarea(TS_SPRITE);
  const guiarea &g = guiareas[spr];
  pushmotion(windowx(g.x + g.w * 0.5f), windowy(g.y + g.h * 0.5f));
  guitestpass(&v, 0);
  ASSERT_GE(guiframe.helpshown, 0);
  EXPECT_STREQ(helptexts[guiframe.helpshown], "A sprite with a help text");
  ASSERT_GT(popuprect[3], 0);
  int32_t lit = 0;
  for (int32_t y = static_cast<int32_t>(popuprect[1] * scrh / vscrh);
       y < static_cast<int32_t>((popuprect[1] + popuprect[3]) * scrh / vscrh); y++)
    for (int32_t x = windowx(popuprect[0]); x < windowx(popuprect[0] + popuprect[2]); x++) lit += lastframe.at(x, y, 0) > 100;
  EXPECT_GT(lit, 50) << "the popup's text and frame in the frame read back";
  savescreen("guitest_popup");
  pushmotion(1, 1);
  guitestpass(&v, 0);
  savescreen("guitest_end");
}
