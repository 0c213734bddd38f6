// Missiles: what making one draws, how far a tick flies, landing and lingering,
// and the pacing of battlewait, shown or hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/battlestate.h"
#include "battle/grid.h"
#include "battleview/missiles.h"
#include "battleview/refresh.h"
#include "foundation/random.h"
#include "foundation/timers.h"
#include "game/records_unit.h"
#include "gamedata/spells.h"
#include "magic/spells.h"
#include "tests/battleview/bvfixture.h"
#include "tests/support/game/fixturegame.h"

namespace {

class Missiles : public testing::Test {
 protected:
  void SetUp() override {
    bvtest::flatfield(64, 64, 1.0f);
    resetmissiles();
    seedrandom(4242);
    bgvisible = 0;
    bgspeed = 100;
    bvwindow_hooks = {};
  }
  void TearDown() override {
    bvwindow_hooks = {};
    bgvisible = 0;
    bgspeed = 100;
  }
  // Steps as battlewait makes them, until the missile is done; their number.
  int32_t stepsuntilfree(int32_t ms) {
    int32_t steps = 0;
    while (missile[ms].timer >= 0 && steps < 100000) {
      for (int32_t phase = 1; phase <= 3; phase++) tickspr(ms, 1, 0, phase);
      steps++;
    }
    return steps;
  }
};

TEST_F(Missiles, EveryMissileMadeDrawsTwiceAndAFullListNever) {
  randstate before = nowrand();
  int32_t a = addms(3, 4, 9, 4, 1, 20, 2, -1, 0, 2);
  EXPECT_EQ(drawssince(before), 2);
  ASSERT_EQ(a, 0);
  EXPECT_EQ(missile[a].mirror, 1);
  EXPECT_GE(missile[a].jitterx, -3);
  EXPECT_LE(missile[a].jitterx, 3);
  EXPECT_EQ(missile[a].caster, -1);
  EXPECT_EQ(missile[a].side, -1);
  // The offsets are the two draws in order.
  seedrandom(99);
  int32_t jx = random(7) - 3, jy = random(7) - 3;
  seedrandom(99);
  int32_t b = addmw(9, 4, 3, 4, 1, 20, 2, -1, 0, 17, 5, 0, 6, 2, 0x40000000u, 0x80000u);
  EXPECT_EQ(missile[b].jitterx, jx);
  EXPECT_EQ(missile[b].jittery, jy);
  EXPECT_EQ(missile[b].mirror, 0);
  EXPECT_EQ(missile[b].flags, 0x40000000ull | MSF_FIREBLESSED);
  EXPECT_EQ(missile[b].caster, 17);
  EXPECT_EQ(missile[b].weapon, 5);
  while (lastmissile < MAXMISSILES - 1) addsqfx(1, 1, 3, 1);
  before = nowrand();
  EXPECT_EQ(addms(1, 1, 2, 2, 0, 5, 1, -1, 0, 1), -1);
  EXPECT_EQ(addmw(1, 1, 2, 2, 0, 5, 1, -1, 0, 1, 1, 0, 5, 1, 0, 0), -1);
  addsqfx(1, 1, 3, 1);
  EXPECT_EQ(drawssince(before), 0);
  EXPECT_EQ(lastmissile, MAXMISSILES - 1);
  std::string log = bvtest::readlog();
  EXPECT_NE(log.find("addms: out of spr\n"), std::string::npos);
  EXPECT_NE(log.find("addmw: out of spr\n"), std::string::npos);
}

TEST_F(Missiles, SquarePicturesNeedASquareAKindAndATime) {
  randstate before = nowrand();
  addsqfx(-1, 2, 3, 5);
  addsqfx(2, -1, 3, 5);
  addsqfx(2, 2, -1, 5);
  addsqfx(2, 2, 3, 0);
  EXPECT_EQ(lastmissile, -1);
  EXPECT_EQ(drawssince(before), 0);
  addsqfx(2, 2, 3, 5);
  ASSERT_EQ(lastmissile, 0);
  EXPECT_EQ(drawssince(before), 2);
  EXPECT_EQ(missile[0].timer, MS_LANDED);  // no flight: it lands on its first tick
  EXPECT_EQ(missile[0].landspr, 3);
  EXPECT_EQ(missile[0].linger, 5);
}

// Flight of a missile one square long: 32 ms, and a tick past them lands it.
TEST_F(Missiles, SpeedIsMillisecondsPerStep) {
  struct row {
    int32_t speed, linger, steps;
  } table[] = {
      {1, 0, 34},  // 33 steps to pass 32 ms, one to land
      {2, 0, 17},  // 33 ms in the first tick of step 17, landed in its second
      {3, 0, 12},  // 11 x 3 = 33, landed in the next step
      {3, 2, 25},  // then 40 ms on the ground, three a step
      {1, 2, 74},
  };
  for (const row &r : table) {
    resetmissiles();
    int32_t m = addms(5, 5, 6, 5, 1, 20, 2, 1200, r.linger, r.speed);
    EXPECT_EQ(stepsuntilfree(m), r.steps) << r.speed << " " << r.linger;
  }
  resetmissiles();
  int32_t same = addms(5, 5, 5, 5, 0, 20, 1, -1, 0, 1);
  EXPECT_EQ(tickspr(same, 1, 0, 1), 1);
  EXPECT_EQ(missile[same].timer, MS_LANDED);
  int32_t idle = addms(5, 5, 6, 5, 0, 20, 1, -1, 0, 0);
  EXPECT_EQ(tickspr(idle, 1, 0, 1), 0);
  EXPECT_EQ(missile[idle].timer, 0);
}

// One step of battlewait for every missile; whether any was busy.
static bool stepall() {
  bool busy = false;
  for (int32_t i = 0; i <= lastmissile; i++)
    for (int32_t phase = 1; phase <= 3; phase++) busy |= tickspr(i, 1, 0, phase) != 0;
  return busy;
}

// The steps taken at once leave every missile where as many single steps
// would, and the next step lands what those steps would land, in flights of
// every speed, length and time on the ground, some landing in one step.
TEST_F(Missiles, QuietStepsEndWhereTheSingleStepsWould) {
  struct shot {
    int32_t x0, x1, y1, spr, linger, speed;
  } sets[][6] = {
      {{0, 1, 0, 20, 0, 1}, {0, 1, 0, 20, 2, 2}, {0, 2, 1, 20, 1, 3}, {3, 3, 0, 20, 0, 1}, {0, 5, 0, -1, 3, 2},
       {0, 4, 4, 20, 0, 4}},
      {{0, 9, 9, 20, 3, 1}, {0, 9, 9, 20, 3, 2}, {0, 9, 9, 20, 3, 3}, {0, 1, 0, 20, 3, 0}, {0, 3, 0, 20, 0, 2},
       {0, 6, 0, 20, 1, 1}},
      // Longer than the timer's flight range: it lands by counting.
      {{0, 400, 0, 20, 0, 3}, {0, 300, 20, 20, 2, 2}, {0, 2, 0, 20, 3, 1}, {0, 0, 0, -1, 2, 1}, {0, 1, 1, 20, 0, 3},
       {0, 310, 2, 20, 0, 1}},
  };
  for (const auto &set : sets) {
    resetmissiles();
    for (const shot &s : set) addms(s.x0, 0, s.x1, s.y1, 0, s.spr, 1, -1, s.linger, s.speed);
    missilerec plain[MAXMISSILES];
    const int32_t last = lastmissile;
    int32_t steps = 0, jumps = 0;
    for (bool busy = true; busy && steps < 100000;) {
      std::copy(missile, missile + last + 1, plain);
      const int64_t k = skipquietsteps();
      jumps += k > 0;
      busy = stepall();
      missilerec quiet[MAXMISSILES];
      std::copy(missile, missile + last + 1, quiet);
      std::copy(plain, plain + last + 1, missile);
      bool plainbusy = false;
      for (int64_t i = 0; i <= k; i++) {
        int32_t before[MAXMISSILES];
        for (int32_t j = 0; j <= last; j++) before[j] = missile[j].timer;
        plainbusy = stepall();
        // A missile lands as its timer leaves the flight: never in a step taken at once.
        for (int32_t j = 0; j <= last && i < k; j++)
          EXPECT_FALSE(before[j] >= 0 && before[j] <= MS_LANDED && (missile[j].timer < 0 || missile[j].timer > MS_LANDED))
              << j << " landed in a step taken at once, step " << steps + i;
      }
      EXPECT_EQ(plainbusy, busy) << "step " << steps;
      for (int32_t i = 0; i <= last; i++) EXPECT_EQ(missile[i].timer, quiet[i].timer) << i << " after step " << steps;
      steps += static_cast<int32_t>(k) + 1;
    }
    EXPECT_LT(steps, 100000);
    EXPECT_GT(jumps, 0);
    for (int32_t i = 0; i <= last; i++) EXPECT_TRUE(missile[i].timer < 0 || missile[i].speed < 1) << i;
  }
}

TEST_F(Missiles, BadIndexIsFatal) {
  EXPECT_EXIT(tickspr(MAXMISSILES, 1, 0, 1), testing::ExitedWithCode(1), "tickspr: bad ms");
  EXPECT_EXIT(tickspr(-1, 1, 0, 1), testing::ExitedWithCode(1), "tickspr: bad ms");
}

TEST_F(Missiles, PicturesOnAUnitSitOnItsFigure) {
  makefixturegame();
  bgvisible = 0;
  for (auto &col : bgsq)
    for (auto &sq : col)
      for (int32_t &u : sq.u) u = -1;
  bg.w = 20, bg.h = 10;
  // Units 2, 3 and 4 share square (7, 3); 5 is off the field, 6 swallowed.
  for (int32_t u : {2, 3, 4}) unit[u].x = 7, unit[u].y = 3;
  bgsq[7][3].u[0] = 2, bgsq[7][3].u[1] = 3, bgsq[7][3].u[2] = 4;
  unit[5].x = unit[5].y = -1;
  unit[6].x = -2, unit[6].y = 2;
  unit[7].x = 1, unit[7].y = 1;  // its square does not list it
  resetmissiles();
  randstate before = nowrand();
  addunitsqfx(5, 3, 4);
  addunitsqfx(6, 3, 4);
  addunitsqfx(3, -1, 4);
  addunitsqfx(3, 3, 0);
  addunitsqfx(-1, 3, 4);
  EXPECT_EQ(lastmissile, -1);
  EXPECT_EQ(drawssince(before), 0);
  addunitsqfx(3, 9, 4);
  addunitsqfx(4, 9, 4);
  addunitsqfx(7, 9, 4);
  EXPECT_EQ(drawssince(before), 6);
  ASSERT_EQ(lastmissile, 2);
  struct {
    int32_t x, y, jx, jy;
  } want[] = {{7, 3, 22 - 16, 21 - 16}, {7, 3, 13 - 16, 29 - 16}, {1, 1, -16, -16}};
  for (int32_t i = 0; i < 3; i++) {
    EXPECT_EQ(missile[i].x1, want[i].x) << i;
    EXPECT_EQ(missile[i].y1, want[i].y) << i;
    EXPECT_EQ(missile[i].jitterx, want[i].jx) << i;
    EXPECT_EQ(missile[i].jittery, want[i].jy) << i;
  }
}

TEST_F(Missiles, SpellProjectilesFlyFromTheCaster) {
  makefixturegame();
  unit[3].x = 4, unit[3].y = 6;
  const int32_t row = 1200;
  spellrow saved = spelldata[row];
  spelldata[row].flightspr[0] = 310, spelldata[row].flightspr[1] = 4;
  randstate before = nowrand();
  addmvspl(3, row, 7, 9, 2, FIXB);
  ASSERT_TRUE(setspellattr(row, 302, 3));
  addmvspl(3, row, 8, 4, 6, -1);
  EXPECT_EQ(drawssince(before), 4);
  ASSERT_EQ(lastmissile, 1);
  const missilerec &a = missile[0], &b = missile[1];
  EXPECT_EQ(a.x0, 4);
  EXPECT_EQ(a.y0, 6);
  EXPECT_EQ(a.x1, 9);
  EXPECT_EQ(a.spr, 310);
  EXPECT_EQ(a.frames, 4);
  EXPECT_EQ(a.arc, 1);
  EXPECT_EQ(a.landspr, -1);
  EXPECT_EQ(a.caster, 3);
  EXPECT_EQ(a.spell, row);
  EXPECT_EQ(a.spellpower, 7);
  EXPECT_EQ(a.side, FIXB);
  EXPECT_EQ(a.weapon, 0);
  EXPECT_EQ(a.speed, 1);
  EXPECT_EQ(b.speed, 3);
  EXPECT_EQ(b.side, -1);
  EXPECT_EXIT(addmvspl(-1, row, 1, 1, 1, 1), testing::ExitedWithCode(1), "addmvspl: bad unr");
  EXPECT_EXIT(addmvspl(highestunit + 1, row, 1, 1, 1, 1), testing::ExitedWithCode(1), "addmvspl: bad unr");
  EXPECT_EXIT(addmvspl(3, 5001, 1, 1, 1, 1), testing::ExitedWithCode(1), "addmvspl: bad spellnr");
  // Beyond the table but within the old limit: refused as well.
  EXPECT_EXIT(addmvspl(3, SPELLROWS, 1, 1, 1, 1), testing::ExitedWithCode(1), "addmvspl: bad spellnr");
  spelldata[row] = saved;
}

struct recorder {
  static inline int32_t scenes, frames;
  static inline std::vector<int32_t> sprites;
  static void scene() { scenes++; }
  static void frame() { frames++; }
  static void sprite(int32_t spr, int32_t, float, float, float, int32_t, int32_t, float) {
    sprites.push_back(spr);
  }
  static void install() {
    scenes = frames = 0;
    sprites.clear();
    bvwindow_hooks.drawbattlefield = scene;
    bvwindow_hooks.battleview = frame;
    bvwindow_hooks.queuesprite = sprite;
  }
};

// A volley of arrows of every speed, two squares long, and a picture.
static void volley() {
  resetmissiles();
  for (int32_t i = 0; i < 12; i++) addms(2, i, 4, i, 1, 20, 2, 1300, i % 3, i % 4);
  addsqfx(9, 9, 40, 3);
}

TEST_F(Missiles, HiddenFlightsNeverWaitAndAlwaysEmptyTheList) {
  EXPECT_EQ(battlewait(), 0);
  volley();
  recorder::install();
  uint32_t t0 = timems();
  EXPECT_EQ(battlewait(), 1);
  EXPECT_LT(timems() - t0, 200u);  // shown at speed 100 they take 530 ms
  EXPECT_EQ(lastmissile, -1);
  EXPECT_EQ(recorder::scenes + recorder::frames + static_cast<int32_t>(recorder::sprites.size()), 0);
}

TEST_F(Missiles, ShownFlightsKeepToTheScaledClock) {
  // The slowest arrow lingers: 106 steps of 5 ms, 530 scaled ms.
  struct row {
    int32_t speed;
    uint32_t lo, hi;
  } table[] = {{500, 90, 450}, {250, 190, 650}, {100, 500, 1100}};
  for (const row &r : table) {
    volley();
    recorder::install();
    bgvisible = 1;
    bgspeed = r.speed;
    uint32_t t0 = timems();
    EXPECT_EQ(battlewait(), 1);
    uint32_t took = timems() - t0;
    EXPECT_GE(took, r.lo) << r.speed;
    EXPECT_LE(took, r.hi) << r.speed;
    EXPECT_GT(recorder::scenes, 0);
    EXPECT_EQ(recorder::scenes, recorder::frames);
    EXPECT_FALSE(recorder::sprites.empty());
    EXPECT_EQ(lastmissile, -1);
  }
}

// Flights emit their effects as they go; the emissions tell the steps apart.
struct emission {
  int32_t kind;
  float x, h, y;
  bool operator==(const emission &) const = default;
};
static std::vector<emission> emitted;
static float recordfx(int32_t kind, float x, float h, float y) {
  emitted.push_back({kind, x, h, y});
  return 0.02f;
}

static std::vector<emission> flyeffects(int32_t visible, int32_t speed) {
  resetmissiles();
  seedrandom(5);
  for (int32_t i = 0; i < 9; i++)
    addms(2 + i % 3, i, 4, i + i % 2, i % 2, VISFXBASE + 40 + i, 1, VISFXBASE + 60 + i, i % 3, 1 + i % 3);
  emitted.clear();
  bvwindow_hooks = {};
  bvwindow_hooks.visfx = recordfx;
  bgvisible = visible;
  bgspeed = speed;
  battlewait();
  bgvisible = 0;
  return emitted;
}

TEST_F(Missiles, ShownAtAnySpeedTheFlightsGoAsHidden) {
  std::vector<emission> hidden = flyeffects(0, 100);
  ASSERT_GT(hidden.size(), 60u);
  EXPECT_EQ(flyeffects(1, 500), hidden);
  EXPECT_EQ(flyeffects(1, 50), hidden);
}

// A frame that takes 400 ms puts the clock far ahead: the flight catches up
// at most 250 ms without drawing, then draws again at the clock's pace.
TEST_F(Missiles, ALaggingFlightJumpsAheadByAtMost250Ms) {
  resetmissiles();
  addms(0, 0, 3, 0, 0, 20, 1, -1, 0, 1);  // 98 steps: 490 ms
  static int32_t calls;
  calls = 0;
  bvwindow_hooks.drawbattlefield = [] {
    if (calls++ == 0) mysleep(400);
  };
  bgvisible = 1;
  bgspeed = 100;
  uint32_t t0 = timems();
  battlewait();
  uint32_t took = timems() - t0;
  // 400 ms stalled, 255 of the flight caught up at once, 235 drawn after.
  EXPECT_GE(took, 600u);
  EXPECT_LE(took, 1100u);
  EXPECT_GT(calls, 10);
}

}  // namespace
