// The refresh hooks: nothing drawn while hidden, frame pacing, and the
// viewer's quit and skip.
#include <gtest/gtest.h>

#include "battle/battlestate.h"
#include "battleview/refresh.h"
#include "foundation/timers.h"
#include "game/settings.h"

namespace {

// Counts calls of the battleview hook to tell when the refresh functions draw. The tests set
// globals such as bgvisible, lastframetime and maxfps, call a function, then check the counter or
// the globals it changed. Those globals outlive a test, so the fixture resets them around each
// one.
int32_t frames;
void countframe() { frames++; }

class Refresh : public testing::Test {
 protected:
  void SetUp() override {
    frames = 0;
    bvwindow_hooks = {};
    bvwindow_hooks.battleview = countframe;
    bgvisible = 0;
    maxfps = 60;
  }
  void TearDown() override {
    bvwindow_hooks = {};
    bgvisible = 0;
    quitbattle = 0;
    skiptoturn = 0;
    maxfps = 60;
  }
};

TEST_F(Refresh, HiddenBattlesDrawNothingButStillWait) {
  lastframetime = timems() + 100000;  // even a clock gone backwards draws nothing
  bgshow();
  bgshowtick();
  bgshowslow();
  uint32_t t0 = timems();
  bgwait(60);
  EXPECT_GE(timems() - t0, 60u);
  bgwait(-5);
  EXPECT_EQ(frames, 0);
}

TEST_F(Refresh, TicksDrawOncePerFrameTime) {
  bgvisible = 1;
  // Also stamps the frame time, so the ticks right after a draw find too little time elapsed.
  bvwindow_hooks.battleview = [] {
    frames++;
    lastframetime = timems();
  };
  bgshow();
  EXPECT_EQ(frames, 1);
  bgshowtick();
  bgshowslow();
  EXPECT_EQ(frames, 1);  // 16 and 80 ms have not passed
  // 20 ms is past the 16 ms tick but short of the 80 ms one, so only bgshowtick draws.
  lastframetime = timems() - 20;
  bgshowtick();
  bgshowslow();
  EXPECT_EQ(frames, 2);
  lastframetime = timems() + 5000;  // the clock went backwards
  bgshowtick();
  EXPECT_EQ(frames, 3);
  lastframetime = timems() - 90;
  bgshowslow();
  EXPECT_EQ(frames, 4);
  frames = 0;
  bgwait(50);
  EXPECT_GT(frames, 1);
}

TEST_F(Refresh, FrameTimeFollowsTheLimit) {
  // Whole milliseconds, rounded down: 1000 / 7 gives 142. Limits below 1 count as 1.
  const int32_t table[][2] = {{60, 16}, {200, 5}, {1, 1000}, {0, 1000}, {-3, 1000}, {7, 142}};
  for (const auto &r : table) {
    maxfps = r[0];
    EXPECT_EQ(frametime(), r[1]) << r[0];
  }
}

TEST_F(Refresh, QuitAndSkipHideTheBattle) {
  // Static, so the lambdas can use them without a capture.
  static int32_t faded, cleared;
  faded = cleared = 0;
  bvwindow_hooks.quitsound = [] { faded++; };
  bvwindow_hooks.clearparticles = [] { cleared++; };
  bgvisible = 1;
  battleturn = 12;
  bvskipround();
  EXPECT_EQ(bgvisible, 0);
  EXPECT_EQ(skiptoturn, 13);
  EXPECT_EQ(cleared, 1);
  // Shown again, since the skip hid it and bvquit must hide it itself.
  bgvisible = 1;
  battlepaused = 1;
  bvquit();
  EXPECT_EQ(bgvisible, 0);
  EXPECT_EQ(battlepaused, 0);
  EXPECT_EQ(quitbattle, 1);
  EXPECT_EQ(faded, 1);
  // TearDown leaves battleturn alone, so it is reset here.
  battleturn = 0;
}

}  // namespace
