#include "frontend/screens/grxquality.h"

#include <GL/gl.h>

#include "battleview/massboxcells.h"
#include "battleview/screens/bvscene.h"
#include "battleview/screens/worlddraw.h"
#include "battleview/worldpatches.h"
#include "foundation/fatal.h"
#include "frontend/screens/frontstart.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/glsetup.h"
#include "gfx/models.h"
#include "gfx/particledraw.h"
#include "gfx/particles.h"
#include "gfx/renderstate.h"
#include "gfx/sky.h"
#include "gfx/sprites.h"
#include "gui/font.h"
#include "gui/guitex.h"
#include "worldmap/screens/mapview.h"

namespace {

// One level band: the ground's range and detail levels, then the mass
// objects' four distances as multiples of the view-range factor (a negative
// entry is a fixed distance).
struct qualityrow {
  int32_t from;  // the lowest level of the band
  float world[5];
  float mass[4];
};

// Highest band first; below 0 the "Normal" band holds.
constexpr qualityrow QUALITY[] = {
    {28, {600, 9999, 9999, 9999, 9999}, {-600, -600, -600, -600}},
    {18, {600, 9999, 9999, 9999, 450}, {200, 400, 500, -600}},
    {16, {600, 9999, 9999, 500, 400}, {80, 140, 250, -600}},
    {14, {550, 9999, 500, 425, 350}, {60, 100, 180, 400}},
    {12, {500, 9999, 450, 375, 300}, {40, 70, 140, 300}},
    {10, {450, 9999, 450, 350, 250}, {30, 50, 110, 190}},
    {8, {400, 9999, 400, 300, 200}, {15, 40, 80, 120}},
    {6, {300, 9999, 300, 200, 100}, {0, 30, 50, 70}},
    {0, {400, 9999, 200, 150, 100}, {0, 0, 30, 50}},
};

const qualityrow &qualityband(int32_t level) {
  if (level < 0) level = 10;
  for (const qualityrow &r : QUALITY)
    if (level >= r.from) return r;
  return QUALITY[0];
}

}  // namespace

void applygrxquality(int32_t level, int32_t percent) {
  const qualityrow &r = qualityband(level);
  float *world[5] = {&worldrange, &worldlod1, &worldlod2, &worldlod3, &worldlod4};
  float *mass[4] = {&mbnear, &mbmid, &mbbillboard, &mbfar};
  for (int32_t i = 0; i < 5; i++) *world[i] = r.world[i];
  const float f = static_cast<float>(percent) / 100;
  for (int32_t i = 0; i < 4; i++) *mass[i] = r.mass[i] < 0 ? -r.mass[i] : r.mass[i] * f;
  viewdist = worldrange;
}

int32_t qualityparticles(int32_t level) {
  if (level >= 15) return 1000000;
  if (level >= 10) return level * 4000;
  return 15000;
}

void SetGraphicsQuality(int32_t level) {
  dbgprintf2("SetGraphicsQuality %d\n", level);
  applygrxquality(level, detailpercent);
  setparticlemax(qualityparticles(level));
}

const char *qualityname(int32_t level) {
  if (level >= 16) return "Too High";
  if (level >= 14) return "Very High";
  if (level >= 12) return "High";
  if (level >= 10) return "Normal";
  if (level >= 8) return "Low";
  if (level >= 6) return "Very Low";
  if (level == -1) return "-1";
  return "";
}

// Only the GL objects that exist so far: the map textures, the frame
// driver's picture, the particle, sprite, font and GUI textures, the models,
// the ground's tile and patches, the sky and backdrop and the render-state
// cache.
void flushopengl() {
  if (textonly) return;
  dbgprintf2("flushopengl\n");
  dbgprintf2("  mem ok\n");
  resetglcache();
  delmod();
  FlushGUI();
  FlushPrint();
  freefxtextures();
  freepart2dtex();
  freeskybox();
  flushsprites();
  freetiletex();
  freeworldlists();
  freemaptex();
  FlushNebula();
  freeframepic();
  glFlush();
  dbgprintf2("  opengl flushed\n");
}

void reloadopengl() {
  if (textonly) return;
  dbgprintf2("reloadopengl\n");
  glFlush();
  initglstate();
  loadfxtextures(datapath, "expl_white.tga", "smoke_white.tga");
  setskynames(datapath, mappath, localmappath);
  createtiletex(datapath, glfiltering >= 2);
  dbgprintf2("  opengl reloaded\n");
}
