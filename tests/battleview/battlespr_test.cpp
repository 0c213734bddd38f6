// Battle sprites: slots, lifetimes at side turns, casters that die, animation.
#include <gtest/gtest.h>

#include "battle/battlestate.h"
#include "battleview/battlespr.h"
#include "battleview/refresh.h"
#include "foundation/random.h"
#include "game/reset.h"
#include "tests/battleview/bvfixture.h"

namespace {

class BattleSpr : public testing::Test {
 protected:
  void SetUp() override {
    bvtest::flatfield(64, 64, 0.0f);
    resetbattlespr();
    bgvisible = 0;
    bvwindow_hooks = {};
  }
  void TearDown() override { bvwindow_hooks = {}; }
};

TEST_F(BattleSpr, SlotsComeWithDefaultsAndRunOut) {
  randstate before = nowrand();
  const uint32_t runtime = crandpeek();
  int32_t a = newbattlespr(4, 5, 10159, 5, 1);
  int32_t b = newbattlespr(6, 7, 30, 3, 0);
  EXPECT_EQ(drawssince(before), 0);  // the loop's start is the view's own draw
  // Nor the runtime generator's, which makes turn keys and game numbers.
  EXPECT_EQ(crandpeek(), runtime);
  ASSERT_EQ(a, 0);
  ASSERT_EQ(b, 1);
  const battlesprrec &s = battlespr[b];
  EXPECT_EQ(s.x, 6);
  EXPECT_EQ(s.kind, 30);
  EXPECT_EQ(s.frames, 3);
  EXPECT_EQ(s.repeat, 0);
  EXPECT_EQ(s.timer, -1);
  EXPECT_EQ(s.frametime, 50);
  EXPECT_EQ(s.side, -1);
  EXPECT_EQ(s.unit, -1);
  EXPECT_EQ(s.effect, 0);
  EXPECT_EQ(s.lifetime, 0);
  EXPECT_GE(battlespr[a].timer, 0);
  EXPECT_LE(battlespr[a].timer, 49);
  // A freed slot is taken again first.
  battlespr[a].kind = -1;
  EXPECT_EQ(newbattlespr(1, 1, 2, 1, 0), 0);
  while (lastbattlespr < MAXBATTLESPR - 1) ASSERT_GE(newbattlespr(1, 1, 2, 1, 0), 0);
  EXPECT_EQ(freebattlespr(), -1);
  EXPECT_EQ(newbattlespr(1, 1, 2, 1, 0), -1);
  EXPECT_NE(bvtest::readlog().find("*** warning: Out of battlespr!\n"), std::string::npos);
  reset_hooks.battlesprites = resetbattlespr;
  cleargame(1);
  reset_hooks = {};
  EXPECT_EQ(lastbattlespr, -1);
}

TEST_F(BattleSpr, LifetimesCountSideTurns) {
  const int16_t lifetimes[] = {0, 1, 3, -2, 2};
  for (int16_t l : lifetimes) battlespr[newbattlespr(1, 1, 10159, 5, 1)].lifetime = l;
  agebattlespr();  // 0 and 1 and -2 go
  EXPECT_EQ(battlespr[0].kind, -1);
  EXPECT_EQ(battlespr[1].kind, -1);
  EXPECT_EQ(battlespr[2].lifetime, 2);
  EXPECT_EQ(battlespr[3].kind, -1);
  EXPECT_EQ(lastbattlespr, 4);
  agebattlespr();  // the last goes, the highest slot shrinks to the one left
  EXPECT_EQ(lastbattlespr, 2);
  agebattlespr();
  EXPECT_EQ(lastbattlespr, -1);
}

TEST_F(BattleSpr, DeadCastersAreForgotten) {
  for (int32_t u : {7, 8, 7}) battlespr[newbattlespr(1, 1, 10159, 5, 1)].unit = u;
  battlespr[newbattlespr(1, 1, 10159, 5, 1)].unit = 7;
  battlespr[3].kind = -1;  // a free slot keeps what it had
  unlinkbattlespr(-1);
  unlinkbattlespr(7);
  EXPECT_EQ(battlespr[0].unit, -1);
  EXPECT_EQ(battlespr[1].unit, 8);
  EXPECT_EQ(battlespr[2].unit, -1);
  EXPECT_EQ(battlespr[3].unit, 7);
}

TEST_F(BattleSpr, LastingEffectsMustRepeat) {
  int32_t s = newbattlespr(1, 1, 10159, 5, 0);
  sprblast(1, s);  // no effect: nothing to check
  battlespr[s].effect = 7;
  EXPECT_EXIT(sprblast(1, s), testing::ExitedWithCode(1), "non repeating effect sprite");
  sprblast(1, -1);
  sprblast(1, MAXBATTLESPR);
}

TEST_F(BattleSpr, AnimationEndsOneShotsAndLoopsTheRest) {
  int32_t once = newbattlespr(2, 2, 40, 3, 0);
  int32_t loop = newbattlespr(3, 3, 50, 2, 1);
  battlespr[loop].timer = 0;
  battlespr[once].frametime = battlespr[loop].frametime = 10;
  int32_t queued = 0;
  static int32_t *counter;
  counter = &queued;
  bvwindow_hooks.queuesprite = [](int32_t, int32_t, float, float, float, int32_t, int32_t, float) {
    ++*counter;
  };
  // The one-shot shows frames 0, 1, 2 for 10 ticks each (its first tick
  // starts frame 1), then goes.
  for (int32_t t = 0; t < 3; t++) EXPECT_EQ(ticksprites(10), 1);
  EXPECT_EQ(battlespr[once].kind, -1);
  EXPECT_EQ(battlespr[loop].kind, 50);
  EXPECT_EQ(battlespr[loop].frame, 1);
  EXPECT_EQ(queued, 0);  // hidden: nothing drawn
  bgvisible = 1;
  ticksprites(10);
  EXPECT_EQ(battlespr[loop].frame, 0);
  EXPECT_EQ(queued, 1);
  bgvisible = 0;
}

}  // namespace
