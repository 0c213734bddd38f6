/*
 * Keeps the fixed tables of 3D particles, emitters and screen particles, and moves and fades them
 * by elapsed seconds. Both particle tables share one scheme: takerecord finds a free slot, the
 * caller fills it, tookrecord updates the marks and killrecord frees it. tickemitters feeds the 3D
 * table through particleburst, while moveparticles and movepart2ds age what is there. Indices are
 * plain slot numbers and may be reused once a particle has died.
 */
#include "gfx/particles.h"

#include <algorithm>

#include "foundation/random.h"

particle particles[MAXPARTICLES];
// Slots above the high mark count as free whatever they contain, and -1 means empty. The hint is
// where the next search starts, and the cap bounds new particles only: live ones above a lowered
// cap go on until they fade.
int32_t particlehigh = -1, particlehint = 0, particlecap = MAXPARTICLES;
emitter emitters[MAXEMITTERS];
int32_t emitterhigh = -1;
part2d part2ds[MAXPART2DS];
int32_t part2dhigh = -1, part2dhint = 0, part2dcap = MAXPART2DS;

// The first record from the hint on that is free or above the highest
// number, below the capacity; -1 when none.
template <class T>
static int32_t takerecord(T *table, int32_t high, int32_t &hint, int32_t cap) {
  // Kills can pull the high mark far below the hint; with high 9 and hint 50 the search starts at
  // 10, so the slots between are not passed over.
  if (hint > high + 1) hint = high + 1;
  for (int32_t i = hint; i < cap; i++)
    if (i > high || table[i].alpha <= 0) return i;
  return -1;
}

static void tookrecord(int32_t i, int32_t &high, int32_t &hint) {
  hint = i + 1;
  if (i > high) high = i;
}

template <class T>
static void killrecord(T *table, int32_t i, int32_t &high, int32_t &hint) {
  // Alpha 0 is what frees the slot. The high mark then sinks past all dead slots at the top: with
  // 3 dead already, killing 4 as the highest brings it to 2 if that one lives.
  table[i].alpha = 0;
  while (high >= 0 && table[high].alpha <= 0) high--;
  if (hint >= i) hint = i;
}

// Drag of 1 unit per second squared: sideways speeds towards 0, a rise
// slowed to 0 and a fall to -1 a second.
static void drag(float &vx, float &vy, float *vz, float dt) {
  // Stops at 0 instead of crossing it: 0.3 with dt 0.5 gives 0, not -0.2.
  auto towardszero = [dt](float &v) { v = v > 0 ? (v - dt > 0 ? v - dt : 0) : (v + dt < 0 ? v + dt : 0); };
  towardszero(vx);
  if (vz) towardszero(*vz);
  if (vy > 0) vy = vy - dt > 0 ? vy - dt : 0;
  else if (vy < -1) vy = vy + dt < -1 ? vy + dt : -1;
}

void clearparticles() {
  // The records keep their old alpha; lowering the high mark is enough to free them.
  particlehigh = -1;
  particlehint = 0;
}

// The graphics quality may ask for more records than the table holds.
void setparticlemax(int32_t n) { particlecap = n < 1 ? 0 : n > MAXPARTICLES ? MAXPARTICLES : n; }

int32_t addparticle(float x, float y, float z, float size, int32_t kind, float r, float g, float b, float alpha) {
  const int32_t i = takerecord(particles, particlehigh, particlehint, particlecap);
  if (i < 0) return -1;
  particles[i] = {(int16_t)kind, size, x, y, z, 0, 0, 0, 0, 0, r, g, b, alpha};
  tookrecord(i, particlehigh, particlehint);
  return i;
}

int32_t addparticlerand(float x, float y, float z, float spread, float gravity, float size, float rate,
                        int32_t kind, float r, float g, float b) {
  const int32_t i = takerecord(particles, particlehigh, particlehint, particlecap);
  if (i < 0) {
    // The table is full, so further tries end at once until a kill lowers the hint.
    particlehint = particlecap;
    return -1;
  }
  // Each speed lies within half the spread either way: a spread of 4 gives -2 to 2.
  const float vx = (fxrandf() - 0.5f) * spread, vy = (fxrandf() - 0.5f) * spread, vz = (fxrandf() - 0.5f) * spread;
  particles[i] = {(int16_t)kind, size, x, y, z, vx, vy, vz, gravity, rate, r, g, b, 1};
  tookrecord(i, particlehigh, particlehint);
  return i;
}

void particleburst(float x, float y, float z, float r, float g, float b, float alpha, float size, int32_t n,
                   float spread, float gravity, float rate, int32_t kind) {
  for (int32_t k = 0; k < n; k++) {
    const int32_t i = addparticlerand(x, y, z, spread, gravity, size, rate, kind, r, g, b);
    if (i >= 0) particles[i].alpha = alpha;
  }
}

void killparticle(int32_t i) { killrecord(particles, i, particlehigh, particlehint); }

void moveparticle(int32_t i, float dt) {
  particle &p = particles[i];
  const float d = p.rate * dt;
  if (p.kind & PK_FADEIN) {
    p.alpha += d;
    // A particle fading in turns round at 0.5 and fades out from then on. Starting at alpha 1 it
    // would turn at once, so the creator has to lower alpha first.
    if (p.alpha >= 0.5f) p.kind &= ~PK_FADEIN;
  } else {
    p.alpha -= d;
  }
  if (p.alpha < 0.01f) {
    // The slot is free from here on, so the record must not be moved any further.
    killparticle(i);
    return;
  }
  p.y += p.vy * dt;
  p.vy -= p.gravity * dt;
  p.x += p.vx * dt;
  p.z += p.vz * dt;
  if (p.kind & PK_DRAG) drag(p.vx, p.vy, &p.vz, dt);
  p.size *= 1 + d;
}

void moveparticles(float dt) {
  // Killing the top particle lowers particlehigh during the loop, which is why the bound is read
  // afresh each round.
  for (int32_t i = 0; i <= particlehigh; i++)
    if (particles[i].alpha > 0) moveparticle(i, dt);
}

// The camera of the ember flight looks down -z: embers close ahead fade out
// as it nears them and those just passed vanish; the far ones brighten.
void emberfade(float, float, float camz) {
  for (int32_t i = 0; i <= particlehigh; i++) {
    particle &p = particles[i];
    if (p.alpha <= 0) continue;
    const float ahead = camz - p.z;
    // Size 0 hides an ember without freeing its slot. The fade meets the brightening without a
    // jump: 3.0 ahead gives 0.09 and 3.5 gives 0.18. Brightening goes by 0.001 per call, not by
    // time.
    if (ahead < 2.5f) p.size = 0;
    else if (ahead < 3.5f) p.alpha = (ahead - 2.5f) * 0.18f;
    else if (p.alpha < 0.18f) p.alpha = std::min(p.alpha + 0.001f, 0.18f);
  }
}

int32_t addemitter(int32_t owner, float interval, float countdown, float x, float y, float z, float r, float g,
                   float b, int32_t count, float spread, float gravity, float rate) {
  // Owner 0 marks a free slot, so a real owner needs another number.
  int32_t e = 0;
  while (e <= emitterhigh && emitters[e].owner != 0) e++;
  if (emitterhigh >= 0 && e >= MAXEMITTERS) return -1;
  emitters[e] = {owner, count, 0, interval, countdown, x, y, z, spread, gravity, rate, r, g, b, 1};
  if (e > emitterhigh) emitterhigh = e;
  return e;
}

void removeemitters(int32_t owner) {
  for (int32_t e = 0; e <= emitterhigh; e++)
    if (emitters[e].owner == owner) emitters[e].owner = 0;
  while (emitterhigh >= 0 && emitters[emitterhigh].owner == 0) emitterhigh--;
}

void tickemitter(int32_t e, float dt) {
  emitter &m = emitters[e];
  m.countdown -= dt;
  if (m.countdown > 0) return;
  particleburst(m.x, m.y, m.z, m.r, m.g, m.b, m.alpha, 0.5f, m.count, m.spread, m.gravity, m.rate, m.kind);
  const float next = m.countdown - dt + m.interval;
  // The floor of 0 allows one burst per call: after a long dt the missed bursts are not made up,
  // but the next tick fires again.
  m.countdown = next > 0 ? next : 0;
}

void tickemitters(float dt) {
  for (int32_t e = 0; e <= emitterhigh; e++)
    if (emitters[e].owner != 0) tickemitter(e, dt);
}

void clearpart2d() {
  part2dhigh = -1;
  part2dhint = 0;
}

void setpart2dmax(int32_t n) { part2dcap = n < 1 ? 0 : n > MAXPART2DS ? MAXPART2DS : n; }

int32_t addpart2d(float x, float y, float size, int32_t kind, float r, float g, float b, float alpha) {
  const int32_t i = takerecord(part2ds, part2dhigh, part2dhint, part2dcap);
  if (i < 0) return -1;
  part2ds[i] = {(int16_t)kind, x, y, 0, 0, 0, size, 0, r, g, b, alpha};
  tookrecord(i, part2dhigh, part2dhint);
  return i;
}

int32_t addpart2drand(float x, float y, float spread, float gravity, float size, float rate, int32_t kind,
                      float r, float g, float b) {
  const int32_t i = takerecord(part2ds, part2dhigh, part2dhint, part2dcap);
  if (i < 0) {
    part2dhint = part2dcap;
    return -1;
  }
  const float vx = (fxrandf() - 0.5f) * spread, vy = (fxrandf() - 0.5f) * spread;
  part2ds[i] = {(int16_t)kind, x, y, vx, vy, gravity, size, rate, r, g, b, 1};
  tookrecord(i, part2dhigh, part2dhint);
  return i;
}

void killpart2d(int32_t i) { killrecord(part2ds, i, part2dhigh, part2dhint); }

void movepart2d(int32_t i, float dt) {
  part2d &p = part2ds[i];
  // Unlike moveparticle, this moves y before the alpha test and knows no fade-in.
  p.y += p.vy * dt;
  const float d = p.rate * dt;
  p.alpha -= d;
  if (p.alpha < 0.01f) {
    killpart2d(i);
    return;
  }
  p.vy -= p.gravity * dt;
  p.x += p.vx * dt;
  if (p.kind & PK_DRAG) drag(p.vx, p.vy, nullptr, dt);
  p.size *= 1 + d;
}

void movepart2ds(float dt) {
  for (int32_t i = 0; i <= part2dhigh; i++)
    if (part2ds[i].alpha > 0) movepart2d(i, dt);
}
