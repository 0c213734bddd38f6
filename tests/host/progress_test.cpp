// The progress screen, the shuffled lists and population kills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "foundation/timers.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/settings.h"
#include "host/population.h"
#include "host/progress.h"
#include "host/shuffle.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace {

// Exercises the wait screen's redraw timing, then the shuffled unit and province lists and the
// killing of people. The progress tests swap the real drawing and frame clock for hooks: draw logs
// the step text in drawn, and frametime returns interval, so a test sets the pace and counts the
// frames. Both are shared globals, which is why the fixture resets them before each test. The
// shuffle and population tests need no hooks; they build their own game and compare returned
// counts with the game records.
std::vector<std::string> drawn;
uint32_t interval = 50;

void draw(const char *, const char *step, float, const char *) { drawn.push_back(step); }
uint32_t frametime() { return interval; }

class Progress : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    drawn.clear();
    interval = 50;  // a frame interval well below the 101 ms of a fresh start
    progress_hooks = {};
    progress_hooks.draw = draw;
    progress_hooks.frametime = frametime;
    // Closes a screen left open earlier, so each test begins with none active.
    endwaitscreen();
  }
  void TearDown() override {
    progress_hooks = {};
    endwaitscreen();
  }
};

// An empty text, a repeat of the current step and "refresh" print nothing, so six calls give three
// lines.
TEST_F(Progress, TextOnlyPrintsEachNewStepAndDrawsNothing) {
  testing::internal::CaptureStdout();
  for (const char *t : {"Init", "", "Loading 2h files", "Loading 2h files", "refresh", "Move"}) waitscreen(t);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Init\nLoading 2h files\nMove\n");
  EXPECT_STREQ(waitstate.step, "Move");
  EXPECT_TRUE(drawn.empty());
}

TEST_F(Progress, RedrawsOncePerFrameIntervalOrWhenForced) {
  textonly = 0;
  startwaitscreen("Generating new turn", 0);
  EXPECT_EQ(waitstate.active, 1);
  waitscreen("Init");  // the first call after the start draws at once
  ASSERT_EQ(drawn.size(), 1u);
  interval = 100000;  // a busy machine may pause the test longer than a real frame interval
  waitscreen("Move");  // within the interval: the text changes, nothing is drawn
  EXPECT_EQ(drawn.size(), 1u);
  EXPECT_STREQ(waitstate.step, "Move");
  waitscreen("refresh");
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn.back(), "Move") << "refresh keeps the text";
  // With an interval of 0 the 2 ms sleep is enough for a frame to be due, so the next call draws
  // without being forced.
  interval = 0;
  mysleep(2);
  waitscreen("");
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn.back(), "Move") << "an empty text keeps the label";
  endwaitscreen();
  waitscreen("refresh");
  EXPECT_EQ(drawn.size(), 3u) << "nothing is drawn once the screen is closed";
}

// A frame that takes longer than the frame interval (a software renderer)
// must not make every call of a busy step draw: drawing keeps to about a
// tenth of the time.
TEST_F(Progress, ASlowFrameIsDrawnSeldom) {
  textonly = 0;
  // At 1 ms a frame would be due at almost each call of the loop, so only the brake for slow
  // frames can keep the count down.
  interval = 1;
  progress_hooks.draw = [](const char *, const char *step, float, const char *) {
    drawn.push_back(step);
    mysleep(20);
  };
  startwaitscreen("Creating World", 0);
  const uint32_t start = timems();
  int32_t calls = 0;
  while (timems() - start < 1000) {
    waitscreen("Fine tuning start positions");
    calls++;
    mysleep(1);
  }
  ASSERT_GE(drawn.size(), 2u) << "it still draws now and then";
  // Allows 10 frames, 10 * 20 = 200 ms of the 1000, which is twice the intended tenth and leaves
  // room for timing jitter.
  EXPECT_LE(drawn.size() * 20, 200u) << drawn.size() << " frames of 20 ms in one second, over " << calls
                                     << " calls";
  waitscreen("refresh");
  EXPECT_EQ(drawn.back(), "Fine tuning start positions") << "a forced redraw still draws at once";
}

TEST_F(Progress, PulseStaysWithinItsBounds) {
  textonly = 0;
  startwaitscreen("t", 0);
  // If the speed counts per second, 250 ms add 0.4 * 0.25 = 0.1: 0.95 would reach 1.05, so it is
  // held at 1.0 and the direction turns.
  waitstate.pulse = 0.95f;
  waitstate.pulsespeed = 0.4f;
  waitstate.lastredraw = timems() - 5000;  // a long phase: at most 250 ms of pulse
  waitscreen("refresh");
  EXPECT_FLOAT_EQ(waitstate.pulse, 1.0f);
  EXPECT_FLOAT_EQ(waitstate.pulsespeed, -0.4f);
  // Relies on the negative speed left by the first refresh: 0.35 - 0.1 = 0.25 lies under the
  // floor, so it stops at 0.3 and climbs again.
  waitstate.pulse = 0.35f;
  waitstate.lastredraw = timems() - 5000;
  waitscreen("refresh");
  EXPECT_FLOAT_EQ(waitstate.pulse, 0.3f);
  EXPECT_FLOAT_EQ(waitstate.pulsespeed, 0.4f);
}

// Counts the random numbers fn takes. Table position and shift are joined into one running
// position, and the position right after the same seed is subtracted. The generator is left
// freshly seeded with 7.
int32_t draws(void (*fn)()) {
  seedrandom(7);
  fn();
  int32_t after = randpos + RANDTABSIZE * randshift;
  seedrandom(7);
  return after - (randpos + RANDTABSIZE * randshift);
}

TEST(Shuffle, ListsFilterAndDrawOneNumberPerEntry) {
  hostsetup();
  makefixturegame();
  std::vector<int32_t> seen;
  int32_t n = shuffleunits(FIXA, -1, 0, 0);
  // nextshuffledunit takes no list argument, so a walk has to end before the next shuffle; a
  // negative number marks its end.
  for (int32_t u; (u = nextshuffledunit()) >= 0;) seen.push_back(u);
  EXPECT_EQ(static_cast<int32_t>(seen.size()), n);
  for (int32_t u : seen) {
    EXPECT_EQ(unit[u].owner, FIXA);
    EXPECT_GT(unit[u].hp, 0);
  }
  EXPECT_EQ(nextshuffledunit(), -1);
  EXPECT_EQ(shuffleunits(FIXA, -1, 0, 1), n + 1) << "with the dead soldier";
  EXPECT_EQ(shuffleunits(FIXA, -1, 1, 0), 3) << "the god, the prophet and the scout";
  // -1 as owner lets any owner through; the counts agree because only B has living units in its
  // capital.
  EXPECT_EQ(shuffleunits(-1, FIXCAPB, 0, 0), shuffleunits(FIXB, FIXCAPB, 0, 0));

  EXPECT_EQ(draws([] { shuffleunits(FIXA, -1, 0, 0); }), n);
  // No unit belongs to owner 199, and an empty list must leave the generator where it was.
  EXPECT_EQ(draws([] { shuffleunits(199, -1, 0, 0); }), 0);
  int32_t forts = shufflelands(-1, 1);
  EXPECT_EQ(draws([] { shufflelands(-1, 1); }), forts);
  EXPECT_EQ(shufflelands(-1, 0), FIXTUREPROVS);
  std::vector<int32_t> lands;
  shufflelands(FIXA, 0);
  for (int32_t l; (l = nextshuffledland()) >= 0;) lands.push_back(l);
  for (int32_t l : lands) EXPECT_TRUE(land[l].owner == FIXA || land[l].fortowner == FIXA) << l;
  EXPECT_NE(std::find(lands.begin(), lands.end(), FIXBESIEGED), lands.end()) << "A holds the fort";
}

TEST(Population, KillsWithCorpsesBehind) {
  hostsetup();
  cleargame(1);
  struct {
    int32_t pop, n, nocorpse, killed, corpses;
  } cases[] = {
      {100, 30, 0, 30, 30},   {100, 30, 100, 30, 0}, {100, 500, 50, 100, 50},
      {100, -5, 0, 0, 0},     {7, 3, 34, 3, 2},
  };
  for (auto &c : cases) {
    land[3].population = static_cast<int16_t>(c.pop);
    // Emptied for each row, so the pile checked below comes from this kill alone.
    land[3].corpses[0] = 0;
    EXPECT_EQ(killpop(3, c.n, c.nocorpse), c.killed) << c.n;
    EXPECT_EQ(land[3].population, c.pop - c.killed);
    EXPECT_EQ(land[3].corpses[0], c.corpses) << c.n;
  }
  EXPECT_EQ(killpop(-1, 10, 0), 0);
  // 1 % of a single person is 0.01, which still kills one.
  land[3].population = 1;
  EXPECT_EQ(popkillpct(3, 1, 0), 1) << "rounded up";
  land[3].population = 1000;
  EXPECT_EQ(popkillpct(3, 250, 0), 1000) << "at most everybody";
  EXPECT_EQ(popkillpct(-2, 50, 0), 0);
}

}  // namespace
