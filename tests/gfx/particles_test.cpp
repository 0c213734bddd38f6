// The effect particle tables, without a window.
#include "gfx/particles.h"

#include <gtest/gtest.h>

#include <cmath>

// The tables are globals that outlive a test, so state left by one would shift the slot numbers
// the next expects. The owners are zeroed and emitterhigh reset by hand on top of removeemitters,
// so the first emitter added takes slot 0.
static void freshtables() {
  setparticlemax(MAXPARTICLES);
  clearparticles();
  setpart2dmax(MAXPART2DS);
  clearpart2d();
  removeemitters(0);
  for (int32_t e = 0; e < MAXEMITTERS; e++) emitters[e].owner = 0;
  emitterhigh = -1;
}

// A requested capacity is clamped to 0..MAXPARTICLES: -5 becomes 0 and 1000000 becomes
// MAXPARTICLES. At capacity 0 each kind of add returns -1 instead of a slot.
TEST(Particles, CapacityBoundsEveryAdd) {
  freshtables();
  struct Case {
    int32_t asked, cap;
  } cases[] = {{0, 0}, {-5, 0}, {1, 1}, {20000, 20000}, {1000000, MAXPARTICLES}};
  for (const Case &c : cases) {
    setparticlemax(c.asked);
    EXPECT_EQ(particlecap, c.cap) << c.asked;
  }
  setparticlemax(0);
  EXPECT_EQ(addparticle(0, 0, 0, 1, 0, 1, 1, 1, 1), -1);
  EXPECT_EQ(addparticlerand(0, 0, 0, 1, 0, 1, 1, 0, 1, 1, 1), -1);
  setpart2dmax(0);
  EXPECT_EQ(addpart2d(0, 0, 1, 0, 1, 1, 1, 1), -1);
  EXPECT_EQ(addpart2drand(0, 0, 1, 0, 1, 1, 0, 1, 1, 1), -1);
  setpart2dmax(9999999);
  EXPECT_EQ(part2dcap, MAXPART2DS);
  freshtables();
}

// The number of steps of dt until the condition holds, at most limit.
template <class F>
static int32_t stepsuntil(F cond, float dt, int32_t i, int32_t limit) {
  // The condition is tested before each move, so one that already holds gives 0. A result equal to
  // limit can mean it was never met.
  int32_t n = 0;
  while (!cond() && n < limit) {
    moveparticle(i, dt);
    n++;
  }
  return n;
}

TEST(Particles, AFadingInParticleRisesThenFadesAndGoes) {
  freshtables();
  particleburst(0, 0, 0, 1, 1, 1, 0.1f, 1, 1, 0, 0, 1, PK_FADEIN);
  ASSERT_EQ(particlehigh, 0);
  const float dt = 0.001f;
  // The kind flag marks the phase: moveparticle clears PK_FADEIN when the rise ends, here after
  // about 400 steps of 0.001. The fade then takes about 490 steps, and the particle frees its own
  // slot at alpha 0.
  const int32_t up = stepsuntil([] { return !(particles[0].kind & PK_FADEIN); }, dt, 0, 10000);
  EXPECT_NEAR(up * dt, 0.4f, 0.002f);
  const int32_t down = stepsuntil([] { return particles[0].alpha <= 0; }, dt, 0, 10000);
  EXPECT_NEAR(down * dt, 0.49f, 0.003f);
  EXPECT_EQ(particlehigh, -1);
}

// The ember flight's camera at z 0 looks down -z.
TEST(Particles, TheEmberFlightFadesWhatItNearsAndBrightensTheFar) {
  clearparticles();
  const int32_t passed = addparticle(0, 0, 1, 0.7f, 0, 1, 1, 1, 0.1f);   // behind the camera
  const int32_t close = addparticle(0, 0, -2, 0.7f, 0, 1, 1, 1, 0.1f);   // 2 ahead
  const int32_t fading = addparticle(0, 0, -3, 0.7f, 0, 1, 1, 1, 0.1f);  // 3 ahead
  const int32_t far = addparticle(0, 0, -20, 0.7f, 0, 1, 1, 1, 0.1795f);
  const int32_t bright = addparticle(0, 0, -20, 0.7f, 0, 1, 1, 1, 0.5f);
  // At 2 ahead the size drops to 0, which hides the particle; at 3 ahead only the alpha is cut, to
  // half of 0.18. Far away, 0.18 is a floor: 0.1795 is lifted to it, while 0.5 is left alone.
  emberfade(0, 0, 0);
  EXPECT_EQ(particles[passed].size, 0);
  EXPECT_EQ(particles[close].size, 0);
  EXPECT_FLOAT_EQ(particles[fading].alpha, 0.5f * 0.18f);
  EXPECT_FLOAT_EQ(particles[fading].size, 0.7f);
  EXPECT_FLOAT_EQ(particles[far].alpha, 0.18f);
  EXPECT_FLOAT_EQ(particles[bright].alpha, 0.5f);
}

// Drag takes 1 per second off the speed. Sideways motion and a rise head for 0, but a fall is only
// slowed to -1: -3 reaches -1 after 2 seconds and stays there, and -0.5 is never changed.
TEST(Particles, DragSlowsTheSidewaysAndHoldsAFallAtOneASecond) {
  freshtables();
  struct Case {
    float vx, vy, after, wantvx, wantvy;
  } cases[] = {
      {0, -3, 2, 0, -1},      {0, -3, 5, 0, -1},    {0.5f, 2, 1, 0, 1},
      {-2, -0.5f, 1, -1, -0.5f}, {0, -1.5f, 0.25f, 0, -1.25f},
  };
  for (const Case &c : cases) {
    clearparticles();
    const int32_t i = addparticle(0, 0, 0, 1, PK_DRAG, 1, 1, 1, 1);
    particles[i].vx = c.vx;
    particles[i].vy = c.vy;
    // Rounding keeps the step count exact when the float division lands just under a whole number;
    // a plain cast would lose a step.
    for (int32_t k = 0; k < (int32_t)std::lround(c.after / 0.01f); k++) moveparticle(i, 0.01f);
    EXPECT_NEAR(particles[i].vx, c.wantvx, 1e-3) << c.vx << " " << c.vy;
    EXPECT_NEAR(particles[i].vy, c.wantvy, 1e-3) << c.vx << " " << c.vy;
  }
}

TEST(Particles, RemovalKeepsTheHighestTightAndTheHintLow) {
  freshtables();
  for (int32_t k = 0; k < 6; k++) ASSERT_EQ(addparticle(0, 0, 0, 1, 0, 1, 1, 1, 1), k);
  // Holes below the top leave particlehigh alone; only removing the top particle makes it search
  // downwards for the next live one.
  killparticle(2);
  killparticle(4);
  EXPECT_EQ(particlehigh, 5);
  killparticle(5);
  EXPECT_EQ(particlehigh, 3);  // past 5 and the free 4
  // An add takes the lowest free slot, so the holes at 2 and 4 are filled before anything goes
  // past the top.
  EXPECT_EQ(addparticle(0, 0, 0, 1, 0, 1, 1, 1, 1), 2);
  EXPECT_EQ(addparticle(0, 0, 0, 1, 0, 1, 1, 1, 1), 4);

  // A burst larger than what is free fills it and drops the rest.
  setparticlemax(10);
  // Slots 0 to 4 are live, so a capacity of 10 leaves five free: of the 20 asked for, only slots 5
  // to 9 get a particle.
  particleburst(0, 0, 0, 1, 1, 1, 0.7f, 1, 20, 1, 0, 0, 0);
  EXPECT_EQ(particlehigh, 9);
  for (int32_t k = 5; k < 10; k++) EXPECT_FLOAT_EQ(particles[k].alpha, 0.7f);
  EXPECT_EQ(addparticle(0, 0, 0, 1, 0, 1, 1, 1, 1), -1);
  freshtables();
}

TEST(Particles, AnEmitterBurstsOnceACountdownRunsOut) {
  freshtables();
  const int32_t e = addemitter(7, 0.5f, 0.2f, 1, 2, 3, 1, 0, 0, 4, 1, 0, 1);
  ASSERT_EQ(e, 0);
  // The countdown of 0.2 survives the first tick and runs out on the second, which adds four
  // particles and sets it to 0.4.
  tickemitters(0.1f);
  EXPECT_EQ(particlehigh, -1);
  tickemitters(0.1f);
  EXPECT_EQ(particlehigh, 3);  // one burst of four
  EXPECT_FLOAT_EQ(particles[0].size, 0.5f);
  EXPECT_NEAR(emitters[e].countdown, 0.4f, 1e-5);
  EXPECT_EQ(addemitter(8, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0), 1);
  // Emitters are removed by owner number, not by slot: 8 holds slot 1, so emitterhigh falls back
  // to 0.
  removeemitters(8);
  EXPECT_EQ(emitterhigh, 0);
  removeemitters(7);
  EXPECT_EQ(emitterhigh, -1);
  freshtables();
}

TEST(Particles, ScreenParticlesMoveByTheFrameTimeAndGoWhenFaded) {
  freshtables();
  const int32_t i = addpart2d(10, 20, 2, PK_DRAG, 1, 1, 1, 0.9f);
  part2ds[i].vy = 4;
  part2ds[i].vx = -3;
  part2ds[i].rate = 1;
  // The position moves with the speed from before the drag: y is 20 + 4 * 0.5 = 22, and only then
  // does vy drop to 3.5. At rate 1 the alpha goes from 0.9 to 0.4, so the second half second takes
  // it below 0 and removes the particle.
  movepart2ds(0.5f);
  EXPECT_FLOAT_EQ(part2ds[i].y, 22);
  EXPECT_FLOAT_EQ(part2ds[i].x, 8.5f);
  EXPECT_FLOAT_EQ(part2ds[i].vx, -2.5f);
  EXPECT_FLOAT_EQ(part2ds[i].vy, 3.5f);
  EXPECT_FLOAT_EQ(part2ds[i].size, 3);
  movepart2ds(0.5f);
  EXPECT_EQ(part2dhigh, -1);
  freshtables();
}
