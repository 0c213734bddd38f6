// The README's pictures: eight screens at 1024 x 768 as a player meets them,
// saved as readme_<name> in the build's screens folder, where
// tools/screenshots.sh turns them into the PNG files of docs/screens/.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>

#include <sys/stat.h>
#include <string>

#include "battle/battlestate.h"
#include "battleview/screens/battleview.h"
#include "battleview/screens/bvscene.h"
#include "foundation/strings.h"
#include "game/records_com.h"
#include "game/runpaths.h"
#include "gfx/window.h"
#include "startup/spritelabels.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/programrun.h"
#include "tests/support/game/testgame_orders.h"
#include "tests/support/game/testgames.h"
#include "turn/screens/replays.h"
#include "game/settings.h"
#include "tests/screens/mapscreens.h"
#include "tests/screens/registry.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/game/fixturegame.h"
#include "game/files_master.h"
#include "turn/playturn.h"
#include "turn/screens/provview.h"
#include "worldmap/bigmap.h"

namespace screenshots_test {

// Distinct colours of the last frame: a blank or half-drawn screen has few.
size_t colours() {
  std::set<uint32_t> seen;
  for (size_t i = 0; i + 3 < lastframe.rgba.size(); i += 4)
    seen.insert(lastframe.rgba[i] << 16 | lastframe.rgba[i + 1] << 8 | lastframe.rgba[i + 2]);
  return seen.size();
}

void shot(const std::string &name) {
  savescreen("readme_" + name);
  EXPECT_EQ(lastframe.w, 1024) << name;
  EXPECT_EQ(lastframe.h, 768) << name;
  EXPECT_GT(colours(), 400u) << name << " looks blank";
}

const screenentry &entry(const char *name) {
  for (const screenentry &e : registry())
    if (strcmp(e.name, name) == 0) return e;
  ADD_FAILURE() << "no screen " << name;
  return registry().front();
}

// First: the screens after it change the tables the test game is made from.
// A battle of a hosted game replayed in the battle view, at its third turn.
using ReadmeBattle = ScreenTest;

bool battleshot = false, sped = false;
void key(int32_t c) {
  pushkey(c, c, 0, true);
  pushkey(c, c, 0, false);
}
void shootbattle() {
  captureframe();
  // The fixture's provinces name a sky the data does not have (the shipped
  // maps name none): the battle gets the data's own, as on those maps.
  if (!strcmp(batfog.skybox, "sky1")) snprintf(batfog.skybox, sizeof batfog.skybox, "skybox1.tga");
  // The first turns at the top speed: the software renderer draws slowly.
  if (!sped) sped = true, key('t');
  if (battleshot || battleturn < 3) return;
  battleshot = true;
  shot("battle");
  key('q');
}

TEST_F(ReadmeBattle, AHostedBattleReplayed) {
  const runtree tree = freshtree("readme_battle");
  mystrcpy(savepath, tree.save().c_str(), PATHSIZE);
  mystrcpy(temppath, tree.save().c_str(), PATHSIZE);
  ASSERT_TRUE(maketestgame("battle"));
  writetestgame("battle");
  ASSERT_EQ(writescriptorders("battle"), 2);
  ASSERT_EQ(runorv4(tree, {"--textonly", "--host", "battle"}, "1700000000").code, 0);
  ASSERT_EQ(windowsize(1024, 768), "");
  spritelabels();
  registerbattleviewscreens();
  void (*const oldswap)() = beforeswap_hook;
  beforeswap_hook = shootbattle;
  const int32_t fps = maxfps;
  maxfps = 5;  // one frame a tick of the test's clock: the frames cost the time
  Playvcr(FIXB, "battle", 0);
  maxfps = fps;
  beforeswap_hook = oldswap;
  EXPECT_TRUE(battleshot);
}

using ReadmeScreens = RegistryTest;

TEST_F(ReadmeScreens, SixScreensOfTheRegistry) {
  ASSERT_EQ(windowsize(1024, 768), "");
  // The registry's screen, the picture's name, and the frames it is left to
  // settle (the battle to get under way, the title's scene to come in).
  const struct {
    const char *screen, *name;
    int32_t frames;
  } shots[] = {{"title menu", "title", 60},       {"design screen", "goddesign", 10},
               {"Recruitment", "recruitment", 10},
               {"unit box", "unitbox", 10},       {"Magic Research", "research", 10},
               {"Random Map Creator", "randommap", 30}};
  for (const auto &s : shots) {
    animback = strcmp(s.name, "title") == 0;
    const screenentry &e = entry(s.screen);
    uiscript run;
    run.name = std::string("readme_") + s.name;
    run.shots = false;
    run.waitframes = 4000;
    // The Random Map Creator with a map made: its box over the new map.
    if (!strcmp(s.name, "randommap")) {
      mkdir("readme_maps", 0700);
      mystrcpy(localmappath, "readme_maps", PATHSIZE);
      run.steps.push_back(uikey(e.box, 'c'));
    }
    uistep look = uicheck(e.box, [&] { shot(s.name); });
    look.frames = s.frames;
    run.steps.push_back(look);
    uistep leave = e.leave;
    leave.box = e.box;
    run.steps.push_back(leave);
    EXPECT_EQ(uirun(run, e.open), "") << s.screen;
  }
  animback = 0;
  localmappath[0] = 0;
}

using ReadmeProvinceView = MapWindowTest;

TEST_F(ReadmeProvinceView, TheMidsizeMap) {
  const int32_t centre = midsizegame();
  mapzoom = autozoom;
  everyframe([](int32_t n) {
    if (n == 20) shot("provinceview"), quitflag = 1;
  });
  quitflag = 0;
  viewland(centre, FIXA, 0, "g", FIXTURETURN, FIXTUREGAMENBR, 0, 0, FIXTUREKEY);
  quitflag = 0;
}

}  // namespace screenshots_test
