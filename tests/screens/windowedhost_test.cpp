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
#include "tests/support/display/progmainrun.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/game/testgames.h"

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
