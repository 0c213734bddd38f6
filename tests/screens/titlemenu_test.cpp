// The title menu, Choose Game and the credits as a player meets them: the
// whole program under a script (a suite of its own process, since the
// program opens the window), and the menu's keys, Choose Game's buttons and
// the mod banners in the test's own window.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/strings.h"
#include "game/gamenames.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/guitex.h"
#include "mods/modfiles.h"
#include "startup/titlemenu.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/progmainrun.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"
#include "turn/playturn.h"

namespace {

// Plays the front menus at two levels. One test runs the whole program twice in a single directory
// tree, with two games made between the runs, and judges it by exit code, stored picture and files
// left behind. The others call the title menu, Choose Game and the banner drawing directly in the
// fixture's window, with the save path in a local folder. Small helpers build the script steps,
// joining a check with a key or click so that one step can both inspect a screen and leave it.
const char *const TITLECLOCK = "1700000000";

bool isdir(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The credits roll: no box, the roll's first title among the areas.
uistep creditsup() {
  return uicheck("", [] {
    if (highestbox >= 0) uifail("a box is up instead of the credits: " + uiboxesseen());
    if (!uihastext("Orvanes 4")) uifail("the credits' title is not among the areas");
  });
}

// The step is taken by value, so the caller's copy stays as it was and the changed one is
// returned.
uistep withkey(uistep s, int32_t key) {
  s.key = key;
  return s;
}

uistep withclick(uistep s, const std::string &text) {
  s.text = text;
  return s;
}

// The nation list of the turn screens is not here yet: the game it was given is noted.
void noteplayed(const char *gname) {
  // The name is relative to the directory the program runs in, which is why the test looks for it
  // under run in the tree.
  if (FILE *f = fopen("played", "w")) {
    fputs(gname, f);
    fclose(f);
  }
}

TEST(TitleMenu, FirstFrameNoGamesThenPlayDeleteAndQuitThroughTheCredits) {
  runtree t = freshtree("titlemenu");
  // The animated background is turned off, since the first step compares the frame with a stored
  // picture.
  const std::vector<std::string> window = {"--window", "--noanimback"};

  uiscript first;
  first.name = "titlemenu";
  first.steps = {uicheck("Orvanes 4",
                         [] {
                           const std::string why = matchpicture(lastframe, storedpictures() + "/titlemenu.tga");
                           if (!why.empty()) uifail(why);
                         }),
                 uikey("Orvanes 4", 'p'), uikey("No games have been created", SDLK_RETURN), uikey("Orvanes 4", 'q'),
                 withkey(creditsup(), SDLK_ESCAPE)};
  // This run must come before any game is made: its second step waits for the box that says there
  // are none.
  mainrun r = runmain(t, window, TITLECLOCK, &first);
  EXPECT_EQ(r.failure, "");
  EXPECT_EQ(r.code, 0) << r.err;

  // Made by separate text-only runs in the same tree, so the next run of the program finds both in
  // its save folder.
  for (const char *g : {"g1", "g2"}) {
    programrun made = runorv4(t, {"--textonly", "--allai", "--era", "1", "--mapfile", "small.map", "--superhost",
                                  "--endturn", "1", g},
                              TITLECLOCK);
    ASSERT_EQ(made.code, 0) << made.err;
  }
  const std::string save = t.save();
  uiscript play;
  play.name = "choosegame";
  // The order matters: clicking g2 selects it for the deletion, and once it is gone g1 is selected
  // afresh, so Return plays g1 and the name noted must be g1.
  play.steps = {
      uikey("Orvanes 4", 'p'),
      withclick(uicheck("Choose Game",
                        [] {
                          if (!uihastext("g1") || !uihastext("g2")) uifail("both games should be listed");
                        }),
                "g2"),
      uiclicktext("Choose Game", "Delete game"),
      uikey("Are you sure you want to delete this game?", SDLK_RETURN),
      withclick(uicheck("Choose Game",
                        [save] {
                          if (!uihastext("g1") || uihastext("g2")) uifail("one row, g1, should be left");
                          if (isdir(save + "/g2")) uifail("the deleted game's directory is still there");
                        }),
                "g1"),
      uikey("Choose Game", SDLK_RETURN),
      uikey("Orvanes 4", 'q'),
      withkey(creditsup(), SDLK_ESCAPE),
  };
  // The hook replaces the turn screen with the function that notes the game's name, so the program
  // returns to the title menu and the script can go on to quit.
  r = runmain(t, window, TITLECLOCK, &play, [] { playturn_screen = noteplayed; });
  EXPECT_EQ(r.failure, "");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(slurpfile(t.root + "/run/played"), "g1");
  EXPECT_FALSE(isdir(save + "/g2"));
  EXPECT_TRUE(isdir(save + "/g1"));
}

class TitleMenuTable : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    animback = 0;  // the title scene's black stand-in: no battlefield to build
    mystrcpy(savepath, "saves", PATHSIZE);
    mkdir("saves", 0755);
  }
};

TEST_F(TitleMenuTable, QuitKeysAndItemEndIt) {
  const uistep ways[] = {uikey("Orvanes 4", 'q'), uikey("Orvanes 4", 'q', KMOD_LCTRL),
                         uiclicktext("Orvanes 4", "Quit")};
  for (const uistep &w : ways) {
    uiscript s;
    s.name = "titlequit";
    s.shots = false;
    s.leaveframes = 5;
    s.steps = {w};
    EXPECT_EQ(uirun(s, titlemenu), "") << w.text << " " << w.key << " " << w.mod;
  }
}

TEST_F(TitleMenuTable, PlayGameWithoutASelectionKeepsChooseGameOpen) {
  mkdir("saves/g1", 0755);
  // The name starts filled in, so the empty string expected at the end must have been put there by
  // the call.
  char name[GAMENAMELEN] = "stale";
  uiscript s;
  s.name = "chooseplay";
  // A game exists but no row is clicked, so Play game has nothing to act on and the box has to
  // stay up for the next two steps.
  s.steps = {uiclicktext("Choose Game", "Play game"), uicheck("Choose Game", nullptr),
             uiclicktext("Choose Game", "Cancel")};
  s.steps[1].frames = 5;  // still up five frames after the click
  EXPECT_EQ(uirun(s, [&] { choosegamemenu(name); }), "");
  EXPECT_STREQ(name, "") << "Cancel leaves no name";
}

TEST_F(TitleMenuTable, ModBannersStopAboveTheFloorAndClimbNoPath) {
  mkdir("mods", 0755);
  mystrcpy(modpath, "mods", PATHSIZE);
  // A picture the mod does have, and one outside its directory that a joined
  // path would reach.
  const std::string pic = slurpfile(std::string(datapath) + "/guititle.tga");
  writefile("mods/own.tga", pic);
  writefile("x.tga", pic);
  // -1 means an empty table. The increment in the loop comes before the index, so the 14 mods fill
  // entries 0 to 13.
  highinstalled = -1;
  clearenabledmods();
  for (int32_t m = 0; m < 14; m++) {
    installedmod &im = installedmods[++highinstalled];
    im = installedmod{};
    snprintf(im.file, sizeof im.file, "m%d.om", m);
    enablemod(im.file);
  }
  // Joined to the mod directory this gives mods/../x.tga, a picture that exists. Getting the
  // shipped banner therefore shows the name was refused, while missing.tga covers a file that is
  // simply absent.
  mystrcpy(installedmods[0].icon, "../x.tga", MODFILENAMELEN);
  mystrcpy(installedmods[1].icon, "own.tga", MODFILENAMELEN);
  mystrcpy(installedmods[2].icon, "missing.tga", MODFILENAMELEN);
  cleargui();
  // One fewer than the 14 enabled mods: the column is full before the last.
  EXPECT_EQ(drawmodbanners(1), 13);
  std::vector<float> ys;
  std::vector<uint32_t> texs;
  // Banners are picked out by their left edge at 655, and both lists are filled together, so
  // position and texture with the same index belong to one banner.
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h > 0 && guiareas[i].x == 655) ys.push_back(guiareas[i].y), texs.push_back(guiareas[i].tex);
  ASSERT_EQ(ys.size(), 13u);
  // Banners stack upwards in steps of 40 from 537, so the thirteenth sits at 537 - 480 = 57 and a
  // fourteenth would be at 17.
  for (size_t k = 0; k < ys.size(); k++) EXPECT_EQ(ys[k], 537 - 40 * static_cast<float>(k));
  const uint32_t shipped = mtttex(findmtt((std::string(datapath) + "/modbanner.tga").c_str()));
  EXPECT_EQ(texs[0], shipped) << "\"../x.tga\" climbs out of the mod directory";
  EXPECT_NE(texs[1], shipped) << "the mod's own picture";
  EXPECT_EQ(texs[2], shipped) << "a missing picture";
  // The mod tables are global and would outlive this test, so they are emptied again.
  highinstalled = -1;
  clearenabledmods();
}

}  // namespace
