// The Preferences screen and its two sub-screens under a script: what the
// configuration file holds afterwards, the full-screen switch, the sizes
// offered, and the graphics levels.
#include <SDL.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "foundation/strings.h"
#include "frontend/screens/frontmenus.h"
#include "frontend/screens/preferences.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/particles.h"
#include "gfx/window.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "startup/config.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"

namespace preferences_screen_test_file {
namespace {

// Runs the settings screens under scripted clicks and keys, then checks the setting variables and
// what a fresh read of the configuration file brings back. The fixture points the configuration
// path at its own directory and hooks saveconfig into saveprefs, so a test sets the global
// settings, runs a screen to its end and calls reread before comparing. Helpers build steps for
// the Preferences box; further checks look at the live item list while a screen is still up.
// Values wanted from memory must be copied before reread, because it overwrites the same globals.
class Preferences : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    mkdir("prefsconf", 0755);
    mystrcpy(confpath, "prefsconf", PATHSIZE);
    remove("prefsconf/orv4config");
    saveprefs = saveconfig;
    animback = 0;
  }
  void TearDown() override {
    saveprefs = nullptr;
    ScreenTest::TearDown();
  }
  // The stored file read over fresh settings.
  static void reread() {
    // Defaults go in first, so a value set by the test cannot pass merely because it was still in
    // memory; it has to come out of the file.
    resetsettings();
    loadconfig();
  }
};

// Slider n of the screen (in reading order) clicked at a fraction of its width.
uistep slider(int32_t n, float fraction) {
  // Areas are searched when the step runs, since they exist only while the screen is up. The
  // position is scaled from virtual to real pixels and y is flipped, as areas count from the
  // bottom and the mouse from the top: with scrh 768, a centre scaled to 100 becomes 768 - 1 - 100
  // = 667.
  return uicheck("Preferences", [n, fraction] {
    int32_t seen = 0;
    for (int32_t i = 0; i <= highestarea; i++) {
      const guiarea &g = guiareas[i];
      // The order of the tests matters: seen goes up only for areas that are sliders with a
      // height, so n counts sliders and not areas.
      if (g.h <= 0 || g.type != IT_SLIDER || seen++ != n) continue;
      const int32_t x = static_cast<int32_t>((g.x + g.w * fraction) * scrw / vscrw);
      const int32_t y = scrh - 1 - static_cast<int32_t>((g.y + g.h * 0.5f) * scrh / vscrh);
      pushmotion(x, y);
      pushbutton(1, true, x, y);
      pushbutton(1, false, x, y);
      return;
    }
    uifail("no slider " + std::to_string(n));
  });
}

uistep click(const std::string &text) { return uiclicktext("Preferences", text); }

TEST_F(Preferences, EveryChoiceIsStored) {
  // Each of these is a plain toggle that starts at 0 and gets one click, so every one must read 1
  // at the end. A new toggle needs both an entry here and a click below.
  int32_t *off[] = {&wheelzoom, &leftscroll, &pathtokens, &autoorder, &showtips, &warnendturn, &animback, &fadefx,
                    &lightfx};
  for (int32_t *v : off) *v = 0;
  edgescroll = 1, maxfps = 60, sounddev = 1, guiopacity = -1, fxvol = 10, musicvol = 10;
  uiscript s;
  s.name = "preferences";
  s.steps = {click("Zoom map with scrollwheel"),
             click("Map edge scrolling in windowed mode"),
             click("Scroll map with left mouse button"),
             click("Magic paths on commander tokens"),
             click("Give orders to new commanders automatically"),
             click("Show tips when starting game"),
             click("Warn on end turn"),
             click("Animated backgrounds"),
             click("Fade effect"),
             click("Light effects"),
             click("30 frames / second"),
             click("Waveout"),
             slider(0, 0.75f),
             slider(1, 0.5f),
             slider(2, 0.25f),
             uikey("Preferences", SDLK_ESCAPE)};
  // The picture before the animated background is switched on.
  s.steps[2].frames = 3;
  // Steps run in order, so the stored picture has to show the first two options as already
  // clicked.
  s.steps[2].check = [] {
    const std::string why = matchpicture(lastframe, storedpictures() + "/preferences.tga");
    if (!why.empty()) uifail(why);
  };
  ASSERT_EQ(uirun(s, prefsmenu), "");
  // Taken before reread, to tell a slider that moved wrongly from a value that was stored wrongly.
  const int32_t slid[3] = {guiopacity, fxvol, musicvol};
  reread();
  for (int32_t *v : off) EXPECT_EQ(*v, 1);
  EXPECT_EQ(edgescroll, 2);
  EXPECT_EQ(maxfps, 30);
  EXPECT_EQ(sounddev, 5);
  // The sliders moved where they were clicked, and the file holds it.
  EXPECT_NEAR(guiopacity, 75, 2);
  // The tolerances allow for rounding to whole pixels. A click at half the width gives about 128,
  // so a quarter should give about 64, inside the 40 to 80 asked of the music volume.
  EXPECT_NEAR(fxvol, 128, 3);
  EXPECT_GT(musicvol, 40);
  EXPECT_LT(musicvol, 80);
  EXPECT_EQ(guiopacity, slid[0]);
  EXPECT_EQ(fxvol, slid[1]);
  EXPECT_EQ(musicvol, slid[2]);
}

// Each case starts from given settings, leaves the screen and reads the file back. The last one
// clicks the window toggle twice, 1 to 2 and back to 1, and the one without clicks must store
// exactly what it began with.
TEST_F(Preferences, EdgeScrollingAndFrameRates) {
  struct {
    int32_t edge, fps;
    std::vector<std::string> clicks;
    int32_t stored;
  } cases[] = {
      {2, 60, {"Map edge scrolling"}, 0},  // off, whatever the window toggle says
      {2, 45, {}, 2},
      {1, 45, {"Map edge scrolling in windowed mode", "Map edge scrolling in windowed mode"}, 1},
  };
  for (auto &c : cases) {
    edgescroll = c.edge, maxfps = c.fps;
    uiscript s;
    s.name = "prefsedge";
    s.shots = false;
    for (auto &t : c.clicks) s.steps.push_back(click(t));
    uistep leave = uikey("Preferences", SDLK_ESCAPE);
    const int32_t fps = c.fps;
    // A frame rate button must be lit exactly when its label matches the setting: at 60 that is
    // "60 frames / second", and a rate with no button of its own must leave them all unlit.
    leave.check = [fps] {
      for (int32_t i = 0; i <= highestitem; i++) {
        const boxitem &it = boxitems[i];
        const std::string t = it.text;
        if (it.type == IT_RADIO && t.find("frames / second") != std::string::npos &&
            (it.val1 != 0) != (t == std::to_string(fps) + " frames / second"))
          uifail("\"" + t + "\" is wrongly " + (it.val1 ? "selected" : "unselected"));
      }
    };
    s.steps.push_back(leave);
    ASSERT_EQ(uirun(s, prefsmenu), "") << c.edge << " " << c.fps;
    reread();
    EXPECT_EQ(edgescroll, c.stored) << c.edge << " " << c.fps;
    EXPECT_EQ(maxfps, c.fps);
  }
}

TEST_F(Preferences, FullscreenSwitch) {
  fullscrw = fullscrh = -2;
  uiscript s;
  s.name = "prefsfull";
  s.shots = false;
  s.steps = {click("Fullscreen"), uicheck("Preferences", [] {
               if (!isfullscreen()) uifail("not in full screen");
             }),
             click("Fullscreen"), uikey("Preferences", SDLK_ESCAPE)};
  s.steps.back().check = [] {
    if (isfullscreen()) uifail("still in full screen");
  };
  // After switching there and back, the window must have its former size again.
  ASSERT_EQ(uirun(s, prefsmenu), "");
  EXPECT_EQ(scrw, 1024);
  EXPECT_EQ(scrh, 768);

  // A size the display refuses: the window stays, the screen goes on.
  fullscrw = 4000, fullscrh = 3000;
  uiscript refused;
  refused.name = "prefsrefused";
  refused.shots = false;
  refused.steps = {click("Fullscreen"), uikey("Resolution change failed", SDLK_RETURN),
                   uikey("Preferences", SDLK_ESCAPE)};
  // Checked after the failure message has been closed, when the screen must still be running in
  // the old window.
  refused.steps.back().check = [] {
    if (isfullscreen() || scrw != 1024 || scrh != 768) uifail("the window changed");
  };
  ASSERT_EQ(uirun(refused, prefsmenu), "");
  EXPECT_EQ(fullscreen, 0);
}

TEST_F(Preferences, ResolutionsLargerThanTheDisplayAreInert) {
  uiscript s;
  s.name = "fullres";
  s.shots = false;
  s.steps = {uikey("Fullscreen Resolution", SDLK_ESCAPE)};
  s.steps[0].check = [] {
    int32_t sizes = 0;
    for (int32_t i = 0; i <= highestitem; i++) {
      const boxitem &it = boxitems[i];
      int32_t w = 0, h = 0;
      // Radio items whose text does not read as width x height are passed over and not counted.
      if (it.type != IT_RADIO || sscanf(it.text, "%d x %d", &w, &h) != 2) continue;
      sizes++;
      const bool large = w > 1024 || h > 768;
      // An item with action 0 cannot be chosen. Both directions are tested: 1600 x 1200 must have
      // action 0 on this 1024 x 768 display, while 800 x 600 must have another.
      if (large != (it.action == 0)) uifail(std::string(it.text) + (large ? " is offered" : " is inert"));
    }
    if (sizes != NVIDEOMODES - 1) uifail(std::to_string(sizes) + " sizes");
  };
  EXPECT_EQ(uirun(s, fullresmenu), "");
}

TEST_F(Preferences, QualityLevelAndItsParticles) {
  gfxlevel = 10;
  uiscript s;
  s.name = "quality";
  s.shots = false;
  s.steps = {uiclicktext("Battle Graphics Quality", "Very High"), uikey("Battle Graphics Quality", SDLK_ESCAPE)};
  // The fixture sets animback to 0, so a nonzero value here comes from the quality screen itself,
  // which has to put the 0 back when it closes.
  s.steps[1].check = [] {
    if (!animback) uifail("animated backgrounds are off during the test");
  };
  ASSERT_EQ(uirun(s, qualitytest), "");
  EXPECT_EQ(gfxlevel, 14);
  EXPECT_EQ(particlecap, 56000);
  EXPECT_EQ(animback, 0) << "the option is restored";
}

}  // namespace
}  // namespace preferences_screen_test_file
