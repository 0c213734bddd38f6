// The developers' console from the title menu: its history outlives the
// program, "!!" repeats the last command or closes an empty console, and the
// nation browser looks as stored.
#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/records_kingdom.h"
#include "info/screens/browsers.h"
#include "info/screens/console.h"
#include "game/reset.h"
#include "startup/spritelabels.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/progmainrun.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"

namespace consolescreen_test_file {
namespace {

const char *const CLOCK = "1700000000";
const char *const TITLE = "Orvanes 4";
const char *const CONSOLE = "Debug Console (-1)";

uistep leavetitle() {
  uistep s = uicheck("", [] {});
  s.key = SDLK_ESCAPE;
  return s;
}

// Opens the console from the title menu, types the line and confirms it with
// Enter; then the steps after it; then the title menu is quit.
mainrun fromtitle(const runtree &t, const std::string &line, std::vector<uistep> after) {
  uiscript s;
  s.name = "console";
  s.shots = false;
  s.steps = {uikey(TITLE, '!'), uitype(CONSOLE, line), uikey(CONSOLE, SDLK_RETURN)};
  s.steps.insert(s.steps.end(), after.begin(), after.end());
  s.steps.push_back(uikey(TITLE, 'q'));
  s.steps.push_back(leavetitle());
  return runmain(t, {"--window", "--noanimback"}, CLOCK, &s);
}

TEST(DebugConsole, HistoryOutlivesTheProgram) {
  const runtree t = freshtree("console");
  mainrun r = fromtitle(t, "gold 7", {uiclick(CONSOLE, 999)});
  ASSERT_EQ(r.failure, "");
  EXPECT_EQ(slurpfile(t.root + "/conf/.orv4history"), "gold 7");
  r = fromtitle(t, "!!",
                {uicheck(CONSOLE,
                         [] {
                           if (kingdom[7].gold != 5000) uifail("\"!!\" did not repeat \"gold 7\"");
                         }),
                 uiclick(CONSOLE, 999)});
  EXPECT_EQ(r.failure, "");
  // Without a history file "!!" is an empty line: the console closes.
  const runtree fresh = freshtree("console_nohistory");
  r = fromtitle(fresh, "!!", {});
  EXPECT_EQ(r.failure, "");
  EXPECT_EQ(r.code, 0) << r.err;
}

class DeveloperBrowsers : public ScreenTest {};

TEST_F(DeveloperBrowsers, NationBrowserPicture) {
  cleargame(1);
  spritelabels();
  uiscript s;
  s.name = "nationbrowser";
  s.steps = {uicheck("", [] {
               const std::string why = matchpicture(lastframe, storedpictures() + "/nationbrowser.tga");
               if (!why.empty()) uifail(why);
             }),
             uikey("", SDLK_ESCAPE)};
  EXPECT_EQ(uirun(s, browsenations), "");
}

}  // namespace
}  // namespace consolescreen_test_file
