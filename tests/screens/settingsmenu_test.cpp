// The in-game Settings menu on the fixture game's human nation, item by item:
// the files each way out leaves, the exit request it sets, and the boxes it
// opens.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "foundation/strings.h"
#include "frontend/screens/settingsmenu.h"
#include "game/files_header.h"
#include "game/files_turn.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/runpaths.h"
#include "gamedata/general.h"
#include "net/netclient.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/game/fixturegame.h"
#include "turn/playturn.h"

namespace settingsmenu_screen_test_file {
namespace {

// Runs the Settings menu on a freshly written fixture game and compares what is left behind: the
// exit request in quitflag, the orders file on disk, and the nation's records in memory. The
// fixture's helpers write the game, name the orders file and read its header back, so a test can
// judge a way out without trusting the menu's own word. Network mode and the exit request are
// globals, so they are set before a script runs and cleared after each test. Every script starts
// from the box titled Settings, and submenus are reached by clicking its items.
class SettingsMenu : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    mystrcpy(savepath, "saves", PATHSIZE);
    mkdir("saves", 0755);
  }
  void TearDown() override {
    // Both are process-wide: a leftover connection or exit request would carry over into the next
    // test, and one of them expects quitflag to be 0 without setting it first.
    tcpconnected = 0;
    quitflag = 0;
    ScreenTest::TearDown();
  }
  static void freshgame() {
    resetgeneral();
    makefixturegame();
    writefixturegame("g");
  }
  static std::string orders() {
    char path[2600];
    // The game's own naming routine builds the path, so the tests look for the file where the
    // program would put it.
    gamefilename(path, sizeof path, "g", 0, FIXA, 0);
    return path;
  }
  static bool hasorders() {
    struct stat st;
    return stat(orders().c_str(), &st) == 0;
  }
  // The flags word of the orders file's header, -1 when it does not open.
  static int32_t ordersflags() {
    int32_t flags = -1, turn;
    // The flags come back through the last argument. The stream is wanted only for its header and
    // is closed at once.
    FILE *f = readfileheader("g", FIXTUREGAMENBR, FIXTURETURN, 0, FIXA, &turn, nullptr, nullptr, nullptr, 1, &flags);
    if (!f) return -1;
    fclose(f);
    return flags;
  }
};

uistep choose(const std::string &item) { return uiclicktext("Settings", item); }

TEST_F(SettingsMenu, EveryWayOutOfTheTurn) {
  struct {
    const char *what;
    bool network, savedbefore;
    std::vector<uistep> steps;
    int32_t request;
    bool savedafter;
    int32_t flags;  // of the orders file afterwards; -1 none read
  } cases[] = {
      {"save and quit", false, false, {choose("Save game and quit")}, 2, true, 0},
      {"quit without saving", false, false, {choose("Quit without saving")}, 2, false, -1},
      {"unfinished", true, false, {choose("Mark turn as unfinished and exit")}, 1, true, 1},
      {"redo, Yes", false, true, {choose("Redo turn from scratch"), uiclicktext("Confirmation", "Yes")}, 1, false, -1},
      {"redo, no orders", false, false, {choose("Redo turn from scratch"), uiclicktext("Confirmation", "Yes")}, 1,
       false, -1},
      {"redo, Cancel", false, true,
       {choose("Redo turn from scratch"), uikey("Confirmation", SDLK_ESCAPE), uikey("Settings", SDLK_ESCAPE)}, 0,
       true, 0},
  };
  // Each row starts from a new game with its own preconditions. For example, "redo, Yes" has an
  // orders file saved first and must end with none and request 1, while "redo, Cancel" has the
  // same file, escapes both boxes, and must end with the file kept and request 0.
  for (auto &c : cases) {
    freshgame();
    kingdom[FIXA].flags &= ~1u;  // the fixture's turn starts marked unfinished
    // Orders from the previous row would make savedafter true for a way out that saved nothing.
    // When there is no file, remove fails harmlessly.
    remove(orders().c_str());
    if (c.savedbefore) save2h(FIXA, "g", FIXTURETURN, FIXTUREGAMENBR, 0, FIXTUREKEY);
    tcpconnected = c.network ? 1 : 0;
    quitflag = 0;
    uiscript s;
    s.name = "settingsmenu";
    s.shots = false;
    s.steps = c.steps;
    // An assertion, not an expectation: if the script got stuck, the state checked below would say
    // nothing about this way out.
    ASSERT_EQ(uirun(s, [] { settingsmenu(FIXA, "g", FIXTURETURN, FIXTUREGAMENBR, 0, FIXTUREKEY); }), "") << c.what;
    EXPECT_EQ(quitflag, c.request) << c.what;
    EXPECT_EQ(hasorders(), c.savedafter) << c.what;
    if (c.flags >= 0) {
      // Just the lowest bit, the unfinished mark, is compared; other flags may be set without
      // failing the row. Rows with -1 expect no file, so there is no header to read.
      EXPECT_EQ(ordersflags() & 1, c.flags) << c.what;
    }
  }
}

TEST_F(SettingsMenu, HandingTheNationToTheComputer) {
  freshgame();
  uiscript s;
  s.name = "becomecomputer";
  s.shots = false;
  s.steps = {choose("Become computer controlled"), uiclicktext("Become computer controlled", "Go ahead"),
             uikey("Settings", SDLK_ESCAPE)};
  // The check hangs on the closing Escape step, so it looks at the Settings box that comes back
  // after the hand-over and sees its changed items.
  s.steps.back().check = [] {
    if (!uihastext("Player is controlled by Normal AI")) uifail("no AI level shown: " + uiboxesseen());
    if (uihastext("Become computer controlled")) uifail("still offered");
  };
  ASSERT_EQ(uirun(s, [] { settingsmenu(FIXA, "g", FIXTURETURN, FIXTUREGAMENBR, 0, FIXTUREKEY); }), "");
  EXPECT_EQ(kingdom[FIXA].controller, CTRL_AI);
  EXPECT_EQ(kingdom[FIXA].ailevel, 2);
  EXPECT_EQ(quitflag, 0);
}

TEST_F(SettingsMenu, GameSettingsAndActiveMods) {
  freshgame();
  // lastmod is the highest index in use, not a count: 1 means the two entries 0 and 1 filled in
  // here.
  gameinfo.lastmod = 1;
  mystrcpy(gameinfo.modfile[0], "first.om", MODFILELEN);
  gameinfo.modmajor[0] = 1, gameinfo.modminor[0] = 5;
  mystrcpy(gameinfo.modfile[1], "second.om", MODFILELEN);
  gameinfo.modmajor[1] = 2, gameinfo.modminor[1] = 12;
  gameinfo.victory = VIC_PROVINCES, gameinfo.victoryvalue = 30;
  uiscript s;
  s.name = "activemods";
  s.shots = false;
  s.steps = {choose("View game settings"), uikey("Game Settings", SDLK_ESCAPE), choose("View active mods"),
             uikey("Active Mods", SDLK_RETURN), uikey("Settings", SDLK_ESCAPE)};
  // Steps are counted from 0, so 1 is the Game Settings box and 3 the Active Mods box; inserting a
  // step above shifts both.
  s.steps[1].check = [] {
    if (!uihastext("Provinces required 30")) uifail("no victory condition: " + uiboxesseen());
  };
  s.steps[3].check = [] {
    // The minor number is shown with two digits: major 1 and minor 5 read 1.05, major 2 and minor
    // 12 read 2.12.
    for (const char *t : {"first.om (version 1.05)", "second.om (version 2.12)"})
      if (!uihastext(t)) uifail(std::string("no \"") + t + "\"");
  };
  EXPECT_EQ(uirun(s, [] { settingsmenu(FIXA, "g", FIXTURETURN, FIXTUREGAMENBR, 0, FIXTUREKEY); }), "");
}

}  // namespace
}  // namespace settingsmenu_screen_test_file
