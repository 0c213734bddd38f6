// The battle scene on the queued sprites, without a window: where the
// figures of a square stand, how they face and strike, how far a scene
// update advances the animations, where bubbles rise, and what the message
// overlay shows.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/grid.h"
#include "battleview/battlemsgs.h"
#include "battleview/figures.h"
#include "battleview/refresh.h"
#include "battleview/sqfx.h"
#include "gfx/sprites.h"
#include "battleview/screens/battleview.h"
#include "battleview/screens/bvfigures.h"
#include "foundation/random.h"
#include "foundation/sprfiles.h"
#include "foundation/timers.h"
#include "platform/clock.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "gfx/frame.h"
#include "gfx/particles.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "tests/battleview/bvfixture.h"

namespace {

// The time the scene sees. It moves only when a test adds to it or testsleep is called, so tick
// counts are exact.
uint32_t scenenow;
uint32_t testclock() { return scenenow; }
// Advances the time instead of waiting; a negative sleep counts as 0.
void testsleep(int32_t ms) { scenenow += static_cast<uint32_t>(ms > 0 ? ms : 0); }

class Figures : public testing::Test {
 protected:
  void SetUp() override {
    // A static initialiser runs once per process, so the sprite files are loaded for the first
    // test and shared by the later ones.
    static const bool sprites = (initsprites(ORV4_DATADIR), true);
    (void)sprites;
    bvtest::fixturefield();
    scenenow = 50000;
    clock_seam = {testclock, testsleep};
    clearspritequeue();
    clearparticles();
    newbattlescene();
    bgvisible = 1;
    msgviewmode = msgscroll = 0;
  }
  void TearDown() override {
    // Takes the test clock out again, so that tests after this one do not run on a time that
    // stands still.
    clock_seam = {nullptr, nullptr};
    bgvisible = 0;
    cleargui();
  }
};

// n live units of the fixture on square (x, y), with a picture each.
std::vector<int32_t> squadon(int32_t x, int32_t y, int32_t n) {
  // Skips units that are dead, have no monster number or have no picture. Fewer than n may be
  // found, which is why callers check the size. Slots are filled from 0 without gaps, and n must
  // not exceed the slots of a square.
  std::vector<int32_t> us;
  for (int32_t u = 0; u <= highestunit && static_cast<int32_t>(us.size()) < n; u++) {
    if (unit[u].hp <= 0 || unit[u].mnr < 0) continue;
    int32_t w = 0, h = 0;
    RSD(FIGURESHEET, mondata[unit[u].mnr].spr, &w, &h);
    if (w <= 0) continue;
    bgsq[x][y].u[us.size()] = u;
    unit[u].x = static_cast<int16_t>(x), unit[u].y = static_cast<int16_t>(y);
    // Clears facing, pose and effects to a plain state, so a test sees only the changes it makes
    // itself.
    unit[u].facing = 1, unit[u].pose = 0, unit[u].aff = unit[u].ben = unit[u].ben2 = 0;
    us.push_back(u);
  }
  return us;
}

TEST_F(Figures, SixUnitsStandOnRowSixMirroredWhenFacingLeftAndStrikeWithTheNextPicture) {
  const std::vector<int32_t> us = squadon(4, 3, 6);
  ASSERT_EQ(us.size(), 6u);
  // One unit faces left and another strikes, while the other four stay plain for comparison.
  unit[us[1]].facing = 0;
  unit[us[2]].pose = 4;
  drawunitsinsq(4, 3, 0);
  ASSERT_EQ(highestqueued, 5);
  for (int32_t k = 0; k < 6; k++) {
    const queuedsprite &q = spritequeue[k];
    // The layout row is chosen by the number of units, and its offsets are in 32nds of a square,
    // measured from its middle: an offset of 16 gives 16 / 32 - 0.5 = 0, the square's own
    // coordinate.
    EXPECT_FLOAT_EQ(q.x, 4 + figurelayout[6][k].x / 32.0f - 0.5f + bgorigin.x) << k;
    EXPECT_FLOAT_EQ(q.z, 3 + figurelayout[6][k].y / 32.0f - 0.5f + bgorigin.y) << k;
    EXPECT_EQ(q.file, FIGURESHEET);
    EXPECT_EQ(q.nr, mondata[unit[us[k]].mnr].spr + (k == 2 ? 1 : 0)) << k;
    // Mirroring is carried by a negative width, not by another picture.
    EXPECT_EQ(q.w < 0, k == 1) << k << ": mirrored only when facing 0";
    float x, y;
    // The position reported for a unit must match where its figure was queued; its second
    // coordinate is the sprite's z.
    unitpos3d(us[k], &x, &y);
    EXPECT_FLOAT_EQ(x, q.x);
    EXPECT_FLOAT_EQ(y, q.z);
  }
  float x, y;
  // An index far beyond the units is answered with x -1.
  unitpos3d(us[0] + 100000, &x, &y);
  EXPECT_EQ(x, -1);
}

// An enlarged unit is drawn a fifth larger, a shrunk one a fifth smaller.
TEST_F(Figures, EnlargedAndShrunkUnitsAreDrawnAtTheirSize) {
  std::vector<int32_t> us = squadon(4, 3, 3);
  ASSERT_EQ(us.size(), 3u);
  for (int32_t u : us) unit[u].mnr = unit[us[0]].mnr;  // one picture, three sizes
  const int32_t size = mondata[unit[us[0]].mnr].size;
  ASSERT_GE(size, 2);
  ASSERT_LE(size, 5);
  unit[us[1]].ben = 0x80000000;   // enlarged
  unit[us[2]].aff = 0x1ull << 32;  // shrunk
  drawunitsinsq(4, 3, 0);
  ASSERT_EQ(highestqueued, 2);
  // The first unit has no size effect and serves as the measure for the other two.
  const float w = spritequeue[0].w, h = spritequeue[0].h;
  EXPECT_FLOAT_EQ(spritequeue[1].w, w * 1.2f);
  EXPECT_FLOAT_EQ(spritequeue[1].h, h * 1.2f);
  EXPECT_FLOAT_EQ(spritequeue[2].w, w * 0.8f);
  EXPECT_FLOAT_EQ(spritequeue[2].h, h * 0.8f);
}

TEST_F(Figures, TheFirstUpdateAdvancesNothingAndAPauseAtMostFiftyTicks) {
  squadon(2, 2, 1);
  drawbattlefield();
  EXPECT_EQ(sceneticks, 0);
  // A tick is 5 ms, so 60 ms make 12.
  scenenow += 60;
  drawbattlefield();
  EXPECT_EQ(sceneticks, 12);
  // 7000 ms would be 1400 ticks; the cap keeps the animations from leaping after a pause.
  scenenow += 7000;
  drawbattlefield();
  EXPECT_EQ(sceneticks, 50);
}

TEST_F(Figures, BubblesRiseOnlyAtSea) {
  const std::vector<int32_t> us = squadon(6, 6, 6);
  ASSERT_FALSE(us.empty());
  struct row {
    uint32_t terrain;
    bool bubbles;
  } rows[] = {{0, false}, {TER_SEA, true}};
  for (const row &r : rows) {
    landgeo[batland].terrain = r.terrain;
    // Particles must be cleared for each row, since particlehigh is the only evidence read below.
    clearparticles();
    // Each unit's own phase comes up, so that its chance of 5 in 100 is drawn.
    for (int32_t i = 0; i < 400; i++)
      for (int32_t u : us) drawunitsinsq(6, 6, u & 15);
    clearspritequeue();
    // At 5 in 100, 400 tries all miss about once in a billion runs, so a sea square without
    // bubbles is a real failure.
    EXPECT_EQ(particlehigh >= 0, r.bubbles) << r.terrain;
  }
}

TEST_F(Figures, TheOverlayShowsFiveMainLinesBareAndNothingScrolledPastTheMatches) {
  clearbattlemsgs();
  // The two kinds alternate, giving 8 main lines among 16 messages.
  for (int32_t i = 0; i < 8; i++) {
    battlemsg("main %d", i);
    battlemsgt(BM_STRIKE, "strike %d", i);
  }
  // Redraws the overlay from an empty gui and counts the areas with text apart from those without,
  // which are backgrounds. Areas without height are skipped.
  auto shown = [] {
    cleargui();
    drawbattlemsgs();
    int32_t texts = 0, rects = 0;
    for (int32_t a = 0; a <= highestarea; a++) {
      if (guiareas[a].h <= 0) continue;
      if (guiareas[a].text[0]) texts++;
      else rects++;
    }
    return std::pair<int32_t, int32_t>(texts, rects);
  };
  msgviewmode = 0;
  EXPECT_EQ(shown(), std::make_pair(5, 0)) << "five kind-1 lines, no background";
  // This mode takes in the strikes as well, shows ten lines and puts one background behind them.
  msgviewmode = 1;
  EXPECT_EQ(shown(), std::make_pair(10, 1));
  msgviewmode = 0;
  // The scroll counts matching lines only: of the 8 main lines, 8 scrolled leave none and 6 leave
  // 2.
  msgscroll = 8;
  EXPECT_EQ(shown().first, 0);
  msgscroll = 6;
  EXPECT_EQ(shown().first, 2);
}

}  // namespace

namespace {

// A speed key sets its own speed, or goes back to 100 if that speed is already set: slow turns 250
// into 50, but 50 into 100.
TEST(ReplayKeys, SpeedKeysToggleWithStandardSpeedAndUnpause) {
  struct row {
    int32_t from, action, to;
  } rows[] = {
      {100, BV_SLOW, 50},    {50, BV_SLOW, 100},  {250, BV_SLOW, 50},   {500, BV_STANDARD, 100},
      {100, BV_FAST, 250},   {250, BV_FAST, 100}, {100, BV_TURBO, 500}, {500, BV_TURBO, 100},
      {250, BV_TURBO, 500},  {50, BV_STANDARD, 100},
  };
  for (const row &r : rows) {
    bgspeed = r.from;
    // Paused anew for each row, so every key has to lift the pause itself.
    battlepaused = 1;
    bvaction(r.action);
    EXPECT_EQ(bgspeed, r.to) << r.from << " action " << r.action;
    EXPECT_EQ(battlepaused, 0) << r.from << " action " << r.action;
  }
  bgspeed = 100;
}

TEST(ReplayKeys, SwitchesFlipAndSkipHidesUntilTheNextTurn) {
  // These tests have no fixture to restore the globals, so the switches are remembered here.
  const int32_t grid = showgrid, teams = teamsquares, objects = showobjects;
  bvaction(BV_GRID);
  bvaction(BV_TEAMS);
  EXPECT_EQ(showgrid, !grid);
  EXPECT_EQ(teamsquares, !teams);
  bvaction(BV_OBJECTS);
  EXPECT_EQ(showobjects, !objects);
  // The objects key also sets the grid, to the opposite of the objects. Pressing it again
  // therefore cannot bring back the old grid, which is restored from the saved value.
  EXPECT_EQ(showgrid, 1 - showobjects);
  bvaction(BV_OBJECTS);
  bvaction(BV_TEAMS);
  showgrid = grid;
  battleturn = 3;
  bgvisible = 1;
  skiptoturn = 0;
  // Skipping hides the battle and sets the target to the turn after the current one: 3 + 1 = 4.
  bvaction(BV_SKIP);
  EXPECT_EQ(bgvisible, 0);
  EXPECT_EQ(skiptoturn, 4);
  skiptoturn = 0;
  battleturn = 0;
}

}  // namespace

namespace {

// The level drops by 2 for each full 500 ms and stops at 0: at 1250 ms two steps have passed, 10 -
// 4 = 6, and level 4 at 1500 ms would be -2 but stays 0. A negative time counts as not yet begun.
TEST(GetReady, TheFadeOutLowersTheQualityStepwiseToAFloor) {
  struct row {
    int32_t level, t, expect;
  } rows[] = {
      {10, -300, 10}, {10, 0, 10},   {10, 499, 10}, {10, 500, 8}, {10, 1250, 6},
      {10, 2499, 2},  {10, 2500, 0}, {10, 9000, 0}, {4, 1500, 0}, {14, 1000, 10},
  };
  for (const row &r : rows) EXPECT_EQ(getreadylevel(r.level, r.t, 2500), r.expect) << r.level << " at " << r.t;
}

TEST_F(Figures, SquareInfoListsTheSquaresUnitsInSlotOrder) {
  const std::vector<int32_t> us = squadon(2, 5, 4);
  ASSERT_EQ(us.size(), 4u);
  // The list ends with -1, so it needs one entry more than the units on the square.
  int32_t list[7];
  EXPECT_EQ(sqinfolist(2, 5, list), 4);
  for (int32_t k = 0; k < 4; k++) EXPECT_EQ(list[k], us[k]);
  EXPECT_EQ(list[4], -1);
  EXPECT_EQ(sqinfolist(3, 5, list), 0) << "an empty square";
  EXPECT_EQ(list[0], -1);
  EXPECT_EQ(sqinfolist(-1, 500, list), 0) << "off the field";
  EXPECT_EQ(list[0], -1);
}

}  // namespace
