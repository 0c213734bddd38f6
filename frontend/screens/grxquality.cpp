#include "frontend/screens/grxquality.h"

#include "game/runpaths.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/glsetup.h"
#include "battleview/screens/bvscene.h"
#include "battleview/screens/worlddraw.h"
#include "battleview/worldpatches.h"
#include "gfx/particledraw.h"
#include "gfx/sprites.h"
#include "gfx/models.h"
#include "gfx/renderstate.h"
#include "gui/font.h"
#include "gui/guitex.h"
#include "gfx/sky.h"
#include "worldmap/screens/mapview.h"

float grxviewdist(int32_t level) {
  if (level >= 16) return 600;
  if (level >= 14) return 550;
  if (level >= 12) return 500;
  if (level >= 10 || level < 0) return 450;
  if (level >= 8) return 400;
  if (level >= 6) return 300;
  return 400;
}

// The detail budgets belong to drawing that is not written yet; only the
// view distance has a reader now.
void applygrxquality(int32_t level, int32_t) { viewdist = grxviewdist(level); }

// Only the GL objects that exist so far: the map textures, the frame
// driver's picture, the particle, sprite, font and GUI textures, the models,
// the ground's tile and patches, the sky and backdrop and the render-state
// cache.
void flushopengl() {
  freemaptex();
  freetiletex();
  freeworldlists();
  freefxtextures();
  freepart2dtex();
  flushsprites();
  freeframepic();
  FlushPrint();
  FlushGUI();
  delmod();
  freeskybox();
  FlushNebula();
  resetglcache();
}

void reloadopengl() {
  initglstate();
  loadfxtextures(datapath, "expl_white.tga", "smoke_white.tga");
  createtiletex(datapath, glfiltering >= 2);
}
