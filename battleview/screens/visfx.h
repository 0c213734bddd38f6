// The battle's visual effects: bursts of particles of the 300 effect kinds,
// lightning bolts, the screen-wide blasts (a shake, fog turning a colour),
// the flames of burning cells and the particles' light on the ground. All
// display only: nothing here runs while the battle is hidden, and every
// chance draw comes from the effects' generator.
#pragma once
#include <cstdint>

enum { VISFXKINDS = 300 };

// Particle flag bits of a kind's shape word, above its low byte.
enum { VF_SMOKE = 0x1000, VF_FLICKER = 0x400, VF_DRAG = 0x800, VF_8 = 0x2000, VF_16 = 0x4000, VF_FADEIN = 0x200 };

struct visfxkind {
  const char *name;
  uint32_t shape;  // low byte the placement pattern 1..18 (0 nothing), the rest flag bits
  float interval;  // between emissions of a carried kind; 9999 once
  float count;     // particles per call, rounded up
  float size, spread, gravity, fade;
  float r, g, b;  // a negative component is drawn anew per particle within its magnitude
  float intensity;
};
extern visfxkind visfxkinds[VISFXKINDS];  // a test may fill a row of its own

// The fog transition of the blasts: its colour thickens over the duration.
struct fxflashrec {
  int32_t active;
  double elapsed, duration;
  int32_t col[4];
};
extern fxflashrec fxflash;

// Emits one call of the kind at (x, h, y), h the height; "drawvisfx: bad vf" above 299.
void drawvisfx(int32_t kind, float x, float h, float y);
// A bolt of 256 particles between two points; the last particle's index.
int32_t bolt(float x0, float y0, float z0, float x1, float y1, float z1, float size, float fade, int32_t flags,
             float r, float g, float b, float intensity, float jitter);
void blastfx(int32_t code);  // the screen-wide blast codes -2 .. -8
// The bvwindow_hooks.visfx of the window: a blast code below -1, else the
// kind's particles; the kind's emission interval.
float visfxhook(int32_t kind, float x, float h, float y);

extern int32_t fireclock;  // ms drawfire has gathered
void drawfire(int32_t ms);  // flames on the burning cells
// The particles' light on w x h ground cells from (x0, y0), clipped to the
// heightfield and to 120 x 220 cells.
void lightground(int32_t x0, int32_t y0, int32_t w, int32_t h);
