/*
 * Brings the shared GUI state to a known start before each test and turns virtual coordinates into
 * SDL events. The windowed set-up prepares the display and sprites first, then runs the text-only
 * set-up, which fixes the 800 x 600 virtual screen and clears the GUI. The log helpers read
 * log.txt afresh from the working directory on each call.
 */
#include "tests/gui/guifixture.h"

#include <fstream>
#include <iterator>

#include "foundation/sprfiles.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gfx/window.h"
#include "gui/font.h"
#include "gui/guidata.h"
#include "tests/support/display/vdisplay.h"

std::string shippedfont() { return ORV4_DATADIR "/smallfont.trs"; }

std::string guilog() {
  std::ifstream f("log.txt");
  return std::string(std::istreambuf_iterator<char>(f), {});
}

int32_t logcount(const std::string &text) {
  const std::string log = guilog();
  int32_t n = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) n++;
  return n;
}

void GuiTest::SetUp() {
  // Static, so the widths load once per process and a failure is remembered for every later test.
  static const bool loaded = PrintLoadWidths(shippedfont().c_str()) == 1;
  ASSERT_TRUE(loaded) << shippedfont();
  vscrw = 800, vscrh = 600;
  guicolor = savedguicolor = {1, 1, 1, 1};
  cleargui();
}

void GuiWindowTest::SetUp() {
  resetsettings();
  const std::string why = vdisplay_window();
  ASSERT_EQ(why, "") << "the windowed tests need Xvfb and Mesa's software renderer";
  if (scrw != 1024 || scrh != 768) {
    pushresize(1024, 768);
    // The resize takes effect only once its event is polled.
    pollevents();
  }
  vdisplay_settle();
  initsprites(ORV4_DATADIR);
  GuiTest::SetUp();
}

int32_t windowx(float vx) { return static_cast<int32_t>(vx * scrw / vscrw); }
// Virtual y counts from the bottom: with 768 rows, 300 of 600 becomes 767 - 384 = 383.
int32_t windowy(float vy) { return scrh - 1 - static_cast<int32_t>(vy * scrh / vscrh); }

void pushclick(float vx, float vy, int32_t button) {
  const int32_t x = windowx(vx), y = windowy(vy);
  pushmotion(x, y);
  pushbutton(button, true, x, y);
  pushbutton(button, false, x, y);
}

void pushtyped(int32_t sym, int32_t mod) {
  pushkey(sym, sym, mod, true);
  pushkey(sym, sym, mod, false);
}
