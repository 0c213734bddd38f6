// The sky box around the 3D scenes, one picture named by the map, and the
// backdrop of the flat screens: four drifting additive layers (a nebula, a
// galaxy and two cloud layers) whose colours fade towards a nation's.
#pragma once
#include <cstdint>

enum {
  SKYDIRLEN = 2500,
  SKYNAMELEN = 100,
  NEBLAYERS = 4,
};

struct neblayer {
  float offu, offv;
  float speed;
  float scaleu, scalev;
  float cur[4], target[4];  // r, g, b, a
};
extern neblayer neb[NEBLAYERS];
extern int32_t highestneb;  // 3
extern int32_t nebfading;   // the colours still move towards the targets

// The sky box's edges relative to the eye for a view distance and eye
// height; whether the three walls are drawn (else only the ceiling).
struct skygeom {
  float v;       // texture v at the bottom edge
  float yb, yt;  // bottom and top edge
  float x0, x1;
};
bool skywalls(float viewdist, float eyeh, skygeom *g);

void setskynames(const char *datadir, const char *mapdir, const char *localmapdir);
void DrawSkybox(const char *name);
void freeskybox();
extern int32_t skyloads;  // sky pictures loaded so far; tests count them
uint32_t skytexture();    // the current sky's texture, 0 none

void makenebula();
void nebulacolors(int32_t n);
void fadenebula(int32_t ms);
float nebaspect(int32_t w, int32_t h);  // window width / height, 1..3
void DrawNebula(float a, float b);
void LoadNebula();
// 1 once the three backdrop pictures are textures; asks the loader for those
// still missing.
int32_t nebulaready();
void FlushNebula();
void nebquad(float x, float y, float w, float h, float us, float vs, float du, float dv);
