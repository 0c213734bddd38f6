// The effect particle tables: 3D particles, their emitters and 2D screen
// particles, each a fixed table with a highest used number that bounds every
// loop and a next-free hint where the search for a free record starts.
#pragma once
#include <cstdint>

enum { MAXPARTICLES = 80000, MAXEMITTERS = 250, MAXPART2DS = 50000 };

// kind bits
enum { PK_SMOKE = 1, PK_FLICKER = 2, PK_DRAG = 4, PK_FADEIN = 32, PK_LAYER1 = 64 };

struct particle {
  int16_t kind;
  float size, x, y, z, vx, vy, vz, gravity, rate, r, g, b;
  float alpha;  // 0 or below: free
};
struct emitter {
  int32_t owner;  // 0: free
  int32_t count, kind;
  float interval, countdown, x, y, z, spread, gravity, rate, r, g, b, alpha;
};
struct part2d {
  int16_t kind;
  float x, y, vx, vy, gravity, size, rate, r, g, b, alpha;
};

extern particle particles[MAXPARTICLES];
extern int32_t particlehigh, particlehint, particlecap;
extern emitter emitters[MAXEMITTERS];
extern int32_t emitterhigh;
extern part2d part2ds[MAXPART2DS];
extern int32_t part2dhigh, part2dhint, part2dcap;

void clearparticles();
void setparticlemax(int32_t n);  // clamped to the table
int32_t addparticle(float x, float y, float z, float size, int32_t kind, float r, float g, float b, float alpha);
int32_t addparticlerand(float x, float y, float z, float spread, float gravity, float size, float rate,
                        int32_t kind, float r, float g, float b);
void particleburst(float x, float y, float z, float r, float g, float b, float alpha, float size, int32_t n,
                   float spread, float gravity, float rate, int32_t kind);
void killparticle(int32_t i);
void moveparticle(int32_t i, float dt);
void moveparticles(float dt);  // dt in seconds
// The ember flight's pass over the particles near the camera at camz.
void emberfade(float camx, float camh, float camz);

int32_t addemitter(int32_t owner, float interval, float countdown, float x, float y, float z, float r, float g,
                   float b, int32_t count, float spread, float gravity, float rate);
void removeemitters(int32_t owner);
void tickemitter(int32_t e, float dt);
void tickemitters(float dt);

void clearpart2d();
void setpart2dmax(int32_t n);  // clamped to the table
int32_t addpart2d(float x, float y, float size, int32_t kind, float r, float g, float b, float alpha);
int32_t addpart2drand(float x, float y, float spread, float gravity, float size, float rate, int32_t kind,
                      float r, float g, float b);
void killpart2d(int32_t i);
void movepart2d(int32_t i, float dt);
void movepart2ds(float dt);
