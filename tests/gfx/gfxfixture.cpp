/*
 * Resets the settings and brings the window back to 1024 x 768 before each test, then undoes the
 * clock, frame rate and background changes afterwards.
 */
#include "tests/gfx/gfxfixture.h"

#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gfx/window.h"

void WindowTest::SetUp() {
  resetsettings();
  const std::string why = vdisplay_window();
  ASSERT_EQ(why, "") << "the windowed tests need Xvfb and Mesa's software renderer";
  if (scrw != 1024 || scrh != 768) {
    pushresize(1024, 768);
    pollevents();
  }
  vdisplay_settle();
}

void WindowTest::TearDown() {
  fakeclock_off();
  maxfps = 60;
  animback = 1;
}
