// The boxes about saved games under a script: the game-exists box of a
// network client in each of its ways out, and the questions that guard a
// deletion.
#include <SDL.h>
#include <sys/stat.h>

#include <string>

#include "foundation/strings.h"
#include "frontend/savedgames.h"
#include "frontend/screens/savedgamescreens.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/programrun.h"
#include "tests/support/display/uiscript.h"

namespace {

// Drives the dialogs that stand between a player and a saved game, each time by running the call
// under a script of keys and clicks and then looking at both its return value and the disk. The
// fixture points the save path at a local folder and offers a one-file game, g1, which the tests
// build when they need it. The scripts name boxes by text they show, and a run with no steps
// stands for a call that should draw nothing.
class SavedGames : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    mystrcpy(savepath, "saves", PATHSIZE);
    mkdir("saves", 0755);
    deletegamebox = deletegamequestion;
  }
  static void makegame() {
    mkdir("saves/g1", 0755);
    writefile("saves/g1/vuzizuzu", "master");
  }
  static bool exists() {
    struct stat st;
    return stat("saves/g1", &st) == 0;
  }
};

TEST_F(SavedGames, GameExistsBoxEveryWayOut) {
  const std::string box = "already exists on your computer";
  struct {
    const char *what;
    std::vector<uistep> steps;
    int32_t answer;
    bool kept;
  } cases[] = {
      {"Esc", {uikey(box, SDLK_ESCAPE)}, 0, true},
      {"on the server", {uikey(box, SDLK_RETURN)}, 1, true},
      {"delete, then Cancel", {uiclicktext(box, "Delete old game"), uiclicktext("Confirm", "Cancel")}, 0, true},
      {"delete, then Yes", {uiclicktext(box, "Delete old game"), uiclicktext("Confirm", "Yes")}, 1, false},
  };
  // The game is built anew for each case, because the last one really deletes it.
  for (auto &c : cases) {
    makegame();
    uiscript s;
    s.name = "gameexists";
    s.shots = false;
    s.steps = c.steps;
    // No expected answer is -9, so a call that never assigned r would show up in the comparison
    // below.
    int32_t r = -9;
    EXPECT_EQ(uirun(s, [&] { r = gameexistsbox("g1"); }), "") << c.what;
    EXPECT_EQ(r, c.answer) << c.what;
    EXPECT_EQ(exists(), c.kept) << c.what;
  }
  // No box at all: played on the server by option, or no master file here.
  for (int32_t server : {1, 0}) {
    onserver = server;
    // Only the second round (server 0) takes the master file away, so that round rests on the
    // missing file rather than on the option.
    if (!server) remove("saves/g1/vuzizuzu");
    uiscript none;
    none.name = "noexistsbox";
    int32_t r = -9;
    EXPECT_EQ(uirun(none, [&] { r = gameexistsbox("g1"); }), "");
    EXPECT_EQ(r, 1);
    EXPECT_EQ(uiframes(), 0) << "no frame drawn";
  }
  onserver = 0;
}

TEST_F(SavedGames, DeletionIsAskedOnlyWhenThereIsAGame) {
  uiscript none;
  none.name = "nodeletebox";
  int32_t r = -9;
  EXPECT_EQ(uirun(none, [&] { r = deleteoldgame("nosuchgame", "Delete?"); }), "");
  EXPECT_EQ(r, 1);
  EXPECT_EQ(uiframes(), 0);

  makegame();
  uiscript no;
  no.name = "deletecancel";
  // Escape must count as a refusal: the answer is 0 and g1 stays, which the next script then needs
  // in order to be asked again.
  no.steps = {uikey("Delete?", SDLK_ESCAPE)};
  EXPECT_EQ(uirun(no, [&] { r = deleteoldgame("g1", "Delete?"); }), "");
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(exists());
  uiscript yes;
  yes.name = "deleteyes";
  yes.steps = {uikey("Delete?", 'd')};
  EXPECT_EQ(uirun(yes, [&] { r = deleteoldgame("g1", "Delete?"); }), "");
  EXPECT_EQ(r, 1);
  EXPECT_FALSE(exists());
}

}  // namespace
