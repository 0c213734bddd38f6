// The battle's visual effects on the particle table, without a window: how
// many particles a kind emits and in which colours, the screen-wide blasts
// and their fog, the floating texts' slots, the particles' light on the
// ground and the flames of burning cells. None of it may draw from the
// game's or the runtime's generator, and a hidden battle emits nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battleview/burning.h"
#include "battleview/floattexts.h"
#include "battleview/groundcolors.h"
#include "battleview/heightfield.h"
#include "battleview/refresh.h"
#include "battleview/sqfx.h"
#include "battleview/screens/bvscene.h"
#include "battleview/screens/visfx.h"
#include "foundation/random.h"
#include "game/settings.h"
#include "gfx/particles.h"
#include "tests/battleview/bvfixture.h"

namespace {

// Scans up to and including particlehigh, the highest used slot, and skips slots below it whose
// particle has faded to alpha 0.
int32_t liveparticles() {
  int32_t n = 0;
  for (int32_t i = 0; i <= particlehigh; i++)
    if (particles[i].alpha > 0) n++;
  return n;
}

// Starts each test on flat ground of height 1 with no particles, texts, fog, flash or burning
// cells. Kind 299 of the effects table is the tests' own slot: they overwrite it, and TearDown
// puts the saved entry back.
class Effects : public testing::Test {
 protected:
  void SetUp() override {
    bvtest::flatfield(64, 64, 1.0f);
    clearparticles();
    clearfloattexts();
    fxflash = {0, 0, 0.5, {0, 0, 0, 0}};
    batfog.level = 0, batfog.shakems = 0;
    fireclock = 0;
    lastburn = -1;
    bgvisible = 1;
    // Despite its name, 1 lets the floating texts through; with 0 addfloattext returns -1.
    noarcade = 1;
    lightfx = 1;
    saved = visfxkinds[299];
  }
  void TearDown() override {
    visfxkinds[299] = saved;
    bgvisible = 0;
    clearparticles();
    clearfloattexts();
  }
  visfxkind saved;
};

// For the plain shapes the count is rounded up, so 2.5 gives 3 particles. The bolts multiply
// instead: shape 11 with count 2 gives 2 x 256 = 512, and shape 16 gives 128, which is 2 to the
// power of 7.
TEST_F(Effects, AKindEmitsItsCountRoundedUpAndNothingWithoutCountOrShape) {
  struct row {
    const char *what;
    uint32_t shape;
    float count;
    int32_t particles;
  } rows[] = {
      {"count 0", 1, 0, 0},           {"negative count", 1, -3, 0}, {"shape 0", 0, 5, 0},
      {"count 2.5", 1, 2.5f, 3},      {"count 15", 4, 15, 15},      {"shape 8 rain", 8, 4, 4},
      {"a bolt a call", 11, 2, 512},  {"short bolt", 15, 1, 256},   {"segments of depth 7", 16, 1, 128},
  };
  for (const row &r : rows) {
    clearparticles();
    visfxkinds[299] = {"test", r.shape, 9999, r.count, 0.1f, 0.1f, 0, 1, 1, 1, 1, 1};
    drawvisfx(299, 10, 1, 10);
    EXPECT_EQ(liveparticles(), r.particles) << r.what;
  }
  clearparticles();
  drawvisfx(220, 10, 1, 10);
  EXPECT_EQ(liveparticles(), 200) << "the heavenly horn";
  clearparticles();
  drawvisfx(0, 10, 1, 10);
  EXPECT_EQ(liveparticles(), 0) << "kind 0 is none";
}

TEST_F(Effects, ParticlesTakeTheKindsFlagsIntensityAndANegativeColourAnewEachTime) {
  // Red -0.5 and blue -1 ask for a random value between 0 and the component's size, so red falls
  // in 0 to 0.5 and blue in 0 to 1. Green 0.75 is positive and arrives unchanged.
  visfxkinds[299] = {"test", 1 | VF_SMOKE | VF_FADEIN, 9999, 40, 0.2f, 0.1f, 0.3f, 2.0f, -0.5f, 0.75f, -1, 0.6f};
  drawvisfx(299, 10, 1, 10);
  ASSERT_EQ(liveparticles(), 40);
  std::set<float> reds;
  for (int32_t i = 0; i <= particlehigh; i++) {
    const particle &p = particles[i];
    EXPECT_EQ(p.kind, 1 | 32);
    EXPECT_FLOAT_EQ(p.alpha, 0.6f);
    EXPECT_FLOAT_EQ(p.g, 0.75f) << "a positive component is kept";
    EXPECT_GE(p.r, 0);
    EXPECT_LE(p.r, 0.5f);
    EXPECT_GE(p.b, 0);
    EXPECT_LE(p.b, 1.0f);
    EXPECT_FLOAT_EQ(p.size, 0.2f);
    EXPECT_FLOAT_EQ(p.rate, 2.0f);
    EXPECT_FLOAT_EQ(p.gravity, 0.3f);
    reds.insert(p.r);
  }
  // A single draw shared by the burst would leave one red in the set. More than 30 of 40 leaves
  // room for a few equal draws.
  EXPECT_GT(reds.size(), 30u) << "drawn anew for every particle";
}

TEST_F(Effects, AHiddenBattleEmitsNothingAndDrawsFromNoGenerator) {
  // Notes the first number after seed 77 and seeds again. If the hidden calls below drew even
  // once, the later fxrandom would return the second number instead.
  fxsrand(77);
  const int32_t fxnext = fxrandom(30000);
  fxsrand(77);
  const randstate game = nowrand();
  const uint32_t runtime = crandpeek();
  bgvisible = 0;
  for (int32_t k = 0; k < VISFXKINDS; k++) drawvisfx(k, 10, 1, 10);
  blastfx(-5);
  floatnbr(10, 10, 25);
  unitvisfx(0, 101);
  EXPECT_EQ(liveparticles(), 0);
  EXPECT_EQ(fxflash.active, 0);
  EXPECT_EQ(lastfloattext, -1);
  EXPECT_EQ(fxrandom(30000), fxnext) << "not even the effects' generator";
  // The same kinds are now drawn for real, which proves that the silence above came from bgvisible
  // and not from empty kinds.
  bgvisible = 1;
  for (int32_t k = 0; k < VISFXKINDS; k++) drawvisfx(k, 10, 1, 10);
  drawfire(1000);
  EXPECT_GT(liveparticles(), 1000);
  EXPECT_TRUE(nowrand() == game) << "shown, the game's generator stays";
  EXPECT_EQ(crandpeek(), runtime) << "and the runtime's";
}

TEST_F(Effects, KindAbove299IsABadKind) {
  // The call ends the program, so the check runs it in a child process and the globals of this one
  // stay as they are.
  EXPECT_EXIT(drawvisfx(VISFXKINDS, 1, 1, 1), testing::ExitedWithCode(1), "drawvisfx: bad vf");
}

TEST_F(Effects, BlastCodesShakeOrTurnTheFogAndTheFrameStepsTheTransition) {
  struct row {
    int32_t code;
    int32_t active;
    int32_t col[3];
  } rows[] = {
      {-4, 1, {0, 0, 0}}, {-5, 1, {1, 0, 0}}, {-6, 1, {0, 0, 0}}, {-7, 1, {0, 0, 0}}, {-8, 1, {0, 0, 1}},
  };
  for (const row &r : rows) {
    // Leaves old values in an inactive transition, so that a code which failed to reset the
    // elapsed time, duration or colour would show up.
    fxflash = {0, 0.3, 0.7, {1, 1, 1, 0}};
    batfog.level = 0;
    blastfx(r.code);
    EXPECT_EQ(fxflash.active, r.active) << r.code;
    EXPECT_EQ(fxflash.elapsed, 0) << r.code;
    EXPECT_EQ(fxflash.duration, 0.5) << r.code;
    for (int32_t c = 0; c < 3; c++) EXPECT_EQ(fxflash.col[c], r.col[c]) << r.code << " component " << c;
    // The fog's start runs in a straight line from 50 to -50 over the 0.5 s: 50 - 100 * 0.25 / 0.5
    // = 0.
    flashfx(0.25f);
    EXPECT_EQ(batfog.level, 1) << r.code;
    EXPECT_FLOAT_EQ(batfog.start, 0) << r.code << ": half way";
    EXPECT_FLOAT_EQ(batfog.end, 100) << r.code;
    for (int32_t c = 0; c < 3; c++) EXPECT_FLOAT_EQ(batfog.col[c], r.col[c]) << r.code;
  }
  // Steps of 0.1 s: the fog thickens to a start near -50, then stays.
  blastfx(-5);
  // Ten steps make 1 s, twice the duration, so the transition is over well before the loop ends.
  for (int32_t i = 0; i < 10; i++) flashfx(0.1f);
  EXPECT_EQ(fxflash.active, 0);
  // The exact last step depends on how the sums of 0.1 compare with 0.5. Ending at 0.4 s gives
  // -30, at 0.5 s -50 and at 0.6 s -70, all within 21; stopping at 0.3 s would give -10 and fail.
  EXPECT_NEAR(batfog.start, -50, 21);
  EXPECT_LT(batfog.start, -20);
  EXPECT_FLOAT_EQ(batfog.end, 100);
  const float kept = batfog.start;
  // With the transition inactive, a further step must not touch the fog.
  flashfx(0.1f);
  EXPECT_EQ(batfog.start, kept) << "the fog stays as last set";
  EXPECT_FLOAT_EQ(batfog.col[0], 1);
}

TEST_F(Effects, WhiteAloneChangesNothingButTurnsARunningTransitionWhiteAndRestartsIt) {
  batfog.level = 0;
  // Code -3 starts no transition by itself, so the step after it leaves the fog level at 0.
  blastfx(-3);
  EXPECT_EQ(fxflash.active, 0);
  flashfx(0.2f);
  EXPECT_EQ(batfog.level, 0) << "the picture is unchanged";
  blastfx(-4);
  flashfx(0.2f);
  // Now a transition is 0.2 s old. The same code keeps it active, but sets its colour to white and
  // its elapsed time back to 0.
  blastfx(-3);
  EXPECT_EQ(fxflash.active, 1);
  EXPECT_EQ(fxflash.elapsed, 0) << "restarted";
  flashfx(0.1f);
  for (int32_t c = 0; c < 3; c++) EXPECT_FLOAT_EQ(batfog.col[c], 1);
  // Counted from the restart: 50 - 100 * 0.1 / 0.5 = 30. Without the restart 0.3 s would have
  // passed and the start would be -10.
  EXPECT_FLOAT_EQ(batfog.start, 30);
}

TEST_F(Effects, ShakeAndOtherCodesAndTheHookOfTheRules) {
  blastfx(-2);
  EXPECT_EQ(batfog.shakems, 1000);
  EXPECT_EQ(fxflash.active, 0);
  // Codes on both sides of the handled range, -8 to -2, and within the gap above it start nothing.
  for (int32_t code : {-1, 0, -9, 5}) blastfx(code);
  EXPECT_EQ(fxflash.active, 0);
  // The rules reach the blasts only through the window's hook.
  bvwindow_hooks.visfx = visfxhook;
  batfog.shakems = 0;
  sqblastfx(-8);
  EXPECT_EQ(fxflash.active, 1);
  EXPECT_EQ(fxflash.col[2], 1);
  sqblastfx(-2);
  EXPECT_EQ(batfog.shakems, 1000);
  // TearDown does not reset the hook. EXPECT checks do not leave the test, so this line is reached
  // even when one of them fails.
  bvwindow_hooks.visfx = nullptr;
}

TEST_F(Effects, FloatingNumbersAndTheirSlots) {
  floatnbr(10, 10, 0);
  EXPECT_EQ(lastfloattext, -1) << "no text for no damage";
  // The minus sign counts towards the 9 characters, so eight digits remain.
  floatnbr(10, 10, -1234567890);
  EXPECT_STREQ(floattexts[0].text, "-12345678") << "cut to 9 characters";
  const floattextrec &f = floattexts[0];
  EXPECT_FLOAT_EQ(f.y, 1.1f);
  EXPECT_FLOAT_EQ(f.z, 10.05f);
  EXPECT_FLOAT_EQ(f.rise, 1.75f);
  EXPECT_FLOAT_EQ(f.alpha, 1.5f);
  EXPECT_FLOAT_EQ(f.fade, 4.0f);
  // A text is data, never a format.
  EXPECT_EQ(addfloattext(1, 1, 1, 1, 1, 1, 1, 1, 1, "%s%n%d"), 1);
  EXPECT_STREQ(floattexts[1].text, "%s%n%d");
  noarcade = 0;
  EXPECT_EQ(addfloattext(1, 1, 1, 1, 1, 1, 1, 1, 1, "7"), -1) << "switched off";
  noarcade = 1;
  // Slots 0 and 1 are taken by the texts above, so this fills the rest, each call returning the
  // next index.
  for (int32_t i = 2; i < MAXFLOATTEXTS; i++) ASSERT_EQ(addfloattext(1, 1, 1, 1, 1, 1, 1, 1, 1, "7"), i);
  EXPECT_EQ(newfloatslot(), -1);
  EXPECT_EQ(addfloattext(1, 1, 1, 1, 1, 1, 1, 1, 1, "7"), -1) << "the 251st is dropped";
  // An empty text is what marks a slot as free, and the search takes the lowest such slot.
  floattexts[5].text[0] = 0;
  EXPECT_EQ(addfloattext(1, 1, 1, 1, 1, 1, 1, 1, 1, "8"), 5) << "slots are reused from 0";
}

TEST_F(Effects, FadedTextsFreeTheirSlotsAndTheHighestComesDown) {
  // All three rise at 2 a second and lose 1 alpha a second, so the start alpha is also the
  // lifetime in seconds.
  addfloattext(1, 1, 1, 2.0f, 1, 1, 1, 1.0f, 1.0f, "a");   // fades in 1 s
  addfloattext(1, 1, 1, 2.0f, 1, 1, 1, 3.0f, 1.0f, "b");   // 3 s
  addfloattext(1, 1, 1, 2.0f, 1, 1, 1, 1.5f, 1.0f, "c");   // 1.5 s
  ASSERT_EQ(lastfloattext, 2);
  tickfloattexts(0.5f);
  EXPECT_FLOAT_EQ(floattexts[1].y, 2.0f) << "risen by 2 a second";
  EXPECT_FLOAT_EQ(floattexts[1].alpha, 2.5f);
  // 1.25 s have passed: the first text is gone, but the third has 0.25 left and holds
  // lastfloattext at 2 although slot 0 is free.
  tickfloattexts(0.75f);
  EXPECT_EQ(floattexts[0].text[0], 0);
  EXPECT_STREQ(floattexts[1].text, "b");
  EXPECT_EQ(lastfloattext, 2);
  // At 1.75 s the third text is gone too, and the highest index falls to the second, which has
  // 1.25 left.
  tickfloattexts(0.5f);
  EXPECT_EQ(floattexts[2].text[0], 0);
  EXPECT_EQ(lastfloattext, 1) << "past the freed slot";
  // The last text ends, and the index must fall past the already free slot 0 down to -1.
  tickfloattexts(2);
  EXPECT_EQ(lastfloattext, -1);
}

// One particle of intensity 1 and size 1 at a height above the flat ground
// (height 1) at cell (20, 20); the lit cells of a window.
std::set<std::pair<int32_t, int32_t>> litcells(float above, int32_t x0, int32_t y0, int32_t w, int32_t h,
                                               int32_t kind = 0) {
  clearparticles();
  // Takes back the light of an earlier call before the whole field is painted an even dark grey.
  restorecolors();
  for (int32_t x = 0; x < hfw; x++)
    for (int32_t y = 0; y < hfh; y++) setcolorf(x, y, 0.2f, 0.2f, 0.2f);
  const int32_t i = addparticle(20.5f, 1.0f + above, 20.5f, 1.0f, kind, 1, 1, 1, 1);
  EXPECT_EQ(i, 0);
  // Empties the undo list, so that what it holds afterwards is just the cells lightground changed.
  lastcolorundo = -1;
  lightground(x0, y0, w, h);
  std::set<std::pair<int32_t, int32_t>> lit;
  for (int32_t k = 0; k <= lastcolorundo; k++) lit.insert({colorundo[k].x, colorundo[k].y});
  return lit;
}

TEST_F(Effects, ParticleLightReachesTheGroundNearItOnlyAndIsClipped) {
  const auto on = litcells(0, 0, 0, 64, 64);
  // Cells 18 to 22 on both axes, 5 x 5 = 25.
  EXPECT_EQ(on.size(), 25u) << "on the ground: a radius of 2 cells";
  EXPECT_TRUE(on.count({18, 18}) && on.count({22, 22}) && !on.count({23, 20}));
  float r, g, b;
  getcolorf(20, 20, &r, &g, &b);
  EXPECT_GT(r, 0.25f) << "lit brighter";
  restorecolors();
  getcolorf(20, 20, &r, &g, &b);
  EXPECT_NEAR(r, 0.2f, 0.01f) << "put back";
  EXPECT_TRUE(litcells(50.5f, 0, 0, 64, 64).empty()) << "more than 50 above";
  EXPECT_TRUE(litcells(-1.5f, 0, 0, 64, 64).empty()) << "more than 1 below";
  EXPECT_FALSE(litcells(3.0f, 0, 0, 64, 64).empty()) << "a little above";
  EXPECT_TRUE(litcells(0, 0, 0, 64, 64, 1).empty()) << "smoke gives no light";
  EXPECT_TRUE(litcells(0, 0, 0, 64, 64, 8).empty());
  // Columns 19 to 22 are left of the five, over all five rows: 4 x 5 = 20. The negative start and
  // the size beyond the 64 cells must be cut to the field.
  const auto clipped = litcells(0, 19, -30, 200, 300);
  EXPECT_EQ(clipped.size(), 20u) << "the window starts at x 19 and y 0";
  for (const auto &c : clipped) EXPECT_GE(c.first, 19);
  EXPECT_TRUE(litcells(0, 30, 30, 10, 10).empty()) << "outside the window";
  lightfx = 0;
  EXPECT_TRUE(litcells(0, 0, 0, 64, 64).empty()) << "switched off";
}

TEST_F(Effects, FireBurstsEvery40MsOfGatheredTime) {
  // The first number is the heat. Heat 0 emits nothing, so a burst is 8 + 0 + 16 = 24 particles.
  burnlist[0] = {1, 10, 10};
  burnlist[1] = {0, 11, 10};
  burnlist[2] = {3, 12, 10};
  lastburn = 2;
  // The third call brings the clock to 48, which fires and keeps 8; the fifth brings it to 40,
  // which fires and keeps 0.
  const int32_t steps[] = {16, 16, 16, 16, 16};
  const int32_t expect[] = {0, 0, 24, 24, 48};
  const int32_t clock[] = {16, 32, 8, 24, 0};
  for (int32_t i = 0; i < 5; i++) {
    drawfire(steps[i]);
    EXPECT_EQ(liveparticles(), expect[i]) << "call " << i + 1;
    EXPECT_EQ(fireclock, clock[i]) << "call " << i + 1;
  }
  clearparticles();
  fireclock = 0;
  // 1000 ms would hold 25 intervals, yet one burst comes out and 20 ms stay on the clock, so a
  // long pause does not flood the table.
  drawfire(1000);
  EXPECT_EQ(liveparticles(), 24) << "one burst: 8 for heat 1, 16 for heat 3";
  EXPECT_EQ(fireclock, 20);
  drawfire(-500);
  EXPECT_EQ(fireclock, 20) << "no time backwards";
  for (int32_t i = 0; i <= particlehigh; i++) {
    const particle &p = particles[i];
    // Flames start between the ground at height 1 and about 0.1 above it.
    EXPECT_NEAR(p.y, 1.05f, 0.051f);
    EXPECT_FLOAT_EQ(p.r, 1.0f);
    EXPECT_FLOAT_EQ(p.g, 0.5f);
    EXPECT_FLOAT_EQ(p.b, 0.25f);
  }
}

}  // namespace
