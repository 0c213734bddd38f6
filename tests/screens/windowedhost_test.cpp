// A hosted turn with a window and without: the same files from copies of one
// game under one fixed clock, the progress box with its tip on the way, and
// title frames that leave the runtime generator alone.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "foundation/random.h"
#include "game/runpaths.h"
#include "foundation/strings.h"
#include "tests/screens/battlescreens.h"
#include "tests/support/display/progmainrun.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/game/testgame_orders.h"
#include "tests/support/game/testgames.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"

namespace {

const char *const HOSTCLOCK = "1700000000";

TEST(WindowedHost, SameFilesAsTextOnlyAndTheProgressBoxShowsATip) {
  // Recruitment and research, no armies that meet: a turn without battles.
  runtree base = freshtree("hostbase");
  mystrcpy(savepath, base.save().c_str(), PATHSIZE);
  ASSERT_TRUE(maketestgame("economy"));
  writetestgame("g");
  runtree window = freshtree("hostwindow"), text = freshtree("hosttext");
  for (const runtree *t : {&window, &text})
    for (auto &[path, bytes] : filetree(base.save())) {
      const std::string to = t->save() + path;
      mkdirs(to.substr(0, to.rfind('/')).c_str());
      writefile(to, bytes);
    }

  uiscript s;
  s.name = "windowedhost";
  s.steps = {uicheck("Generating new turn", [] {
    if (!uihastext("Tip of the turn:")) uifail("no tip under the step text");
  })};
  const mainrun w = runmain(window, {"--window", "--host", "g"}, HOSTCLOCK, &s);
  EXPECT_EQ(w.failure, "");
  ASSERT_EQ(w.code, 0) << w.err << w.out;
  const programrun t = runorv4(text, {"--textonly", "--host", "g"}, HOSTCLOCK);
  ASSERT_EQ(t.code, 0) << t.err;

  const auto a = filetree(window.save()), b = filetree(text.save());
  ASSERT_EQ(a.size(), b.size());
  for (auto &[path, bytes] : a) {
    ASSERT_TRUE(b.count(path)) << path;
    EXPECT_TRUE(bytes == b.at(path)) << path << " differs";
  }
  EXPECT_FALSE(a == filetree(base.save())) << "the turn was hosted";
}

// Copies of one base game: the window's and the text-only host's trees.
void copygame(const runtree &base, const std::vector<const runtree *> &to) {
  for (const runtree *t : to)
    for (auto &[path, bytes] : filetree(base.save())) {
      const std::string dest = t->save() + path;
      mkdirs(dest.substr(0, dest.rfind('/')).c_str());
      writefile(dest, bytes);
    }
}

std::string sametrees(const runtree &a, const runtree &b) {
  const auto x = filetree(a.save()), y = filetree(b.save());
  if (x.size() != y.size()) return "the trees hold " + std::to_string(x.size()) + " and " + std::to_string(y.size()) + " files";
  for (auto &[path, bytes] : x) {
    if (!y.count(path)) return path + " is missing";
    if (bytes != y.at(path)) return path + " differs";
  }
  return "";
}

TEST(WindowedHost, ShownBattlesAndAnAbandonedGetReadyScreenWriteTheTextOnlyFiles) {
  // The battle month of a game by a single player: its battles are shown.
  runtree base = freshtree("battlebase");
  mystrcpy(savepath, base.save().c_str(), PATHSIZE);
  mystrcpy(temppath, base.save().c_str(), PATHSIZE);
  ASSERT_TRUE(maketestgame("battle"));
  gameinfo.gametype = 0;
  // The host fights the field battle in province 7 first, the attacker A.
  const std::string ready = std::string(kingdom[FIXA].name) + " attacking " + kingdom[FIXC].name + " in " + land[7].name;
  writetestgame("g");
  ASSERT_EQ(writescriptorders("g"), 2);
  runtree text = freshtree("battletext");
  copygame(base, {&text});
  const programrun t = runorv4(text, {"--textonly", "--host", "g"}, HOSTCLOCK);
  ASSERT_EQ(t.code, 0) << t.err;
  EXPECT_FALSE(filetree(text.save()) == filetree(base.save())) << "the turn was hosted";

  struct row {
    const char *name;
    bool escape;
  };
  for (const row r : {row{"shown", false}, row{"Esc on the get-ready screen", true}}) {
    runtree window = freshtree(r.escape ? "battleescape" : "battleshown");
    copygame(base, {&window});
    uiscript s;
    s.name = r.escape ? "battleescape" : "battleshown";
    s.shots = false;
    s.waitframes = 2000;
    s.leaveframes = 20000;
    s.steps = {r.escape ? uikey(ready, SDLK_ESCAPE) : uicheck(ready, [] {})};
    // A small window and the near view: the software renderer's cost is its
    // pixels and its trees, and the files cannot depend on either.
    nearbattleview();
    const mainrun w = runmain(window, {"--window", "--res", "512", "384", "--maxfps", "5", "--host", "g"}, HOSTCLOCK, &s);
    farbattleview();
    EXPECT_EQ(w.failure, "") << r.name;
    ASSERT_EQ(w.code, 0) << r.name << w.err << w.out;
    EXPECT_EQ(sametrees(window, text), "") << r.name;
  }
}

uint32_t runtimebefore;

TEST(WindowedHost, TitleFramesLeaveTheRuntimeGeneratorAlone) {
  runtree t = freshtree("titleframes");
  uiscript s;
  s.name = "titleframes";
  s.shots = false;
  s.steps = {uicheck("Orvanes 4", [] { runtimebefore = crandpeek(); }), uicheck("Orvanes 4", [] {
               if (crandpeek() != runtimebefore) uifail("100 title frames moved the runtime generator");
             }),
             uikey("Orvanes 4", 'q')};
  s.steps[1].frames = 100;
  s.waitframes = 200;
  const mainrun r = runmain(t, {"--window", "--nocredits"}, HOSTCLOCK, &s);
  EXPECT_EQ(r.failure, "");
  EXPECT_EQ(r.code, 0) << r.err;
}

}  // namespace
