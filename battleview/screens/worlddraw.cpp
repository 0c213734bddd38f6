/*
 * Gives the ground its tile textures, GL state, display lists and movement grid, and finds the
 * ground point under a window position. registerworldhooks hands the list functions to the patch
 * code; after that drawworld sets the ground state and lets drawpatches build or call the lists.
 * createtiletex loads the textures, and choosetiletex then picks the one groundstate binds. Since
 * the ground sets GL state directly, drawworld resets the render-state cache when it is done.
 */
#include "battleview/screens/worlddraw.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battleview/heightfield.h"
#include "battleview/massobjects.h"
#include "battleview/screens/bvscene.h"
#include "battleview/worldpatches.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "gfx/models.h"
#include "gfx/renderstate.h"
#include "gfx/textures.h"
#include "gfx/window.h"
#include "foundation/t3f.h"
#include "game/records_land.h"

// A copy of one entry of tiletexs, which owns the textures; it must not be deleted on its own.
uint32_t tiletex = 0;
static int32_t tiletexlimit = 0;
// The grass tile, then the ground tiles of the other kinds (0 when missing).
enum { TILEKINDS = 6 };
static uint32_t tiletexs[TILEKINDS];
static const char *const tilenames[TILEKINDS] = {"tile.tga",      "tile_forest.tga", "tile_sand.tga",
                                                 "tile_snow.tga", "tile_swamp.tga",  "tile_dirt.tga"};

void settiletexlimit(int32_t side) { tiletexlimit = side; }

// Frees the former set first, so it can be called again. The global texmipmaps is changed only
// while the tiles load, and the grass tile is the one chosen at the end.
void createtiletex(const char *datadir, int32_t hiquality) {
  freetiletex();
  const int32_t keep = texmipmaps;
  texmipmaps = hiquality;
  for (int32_t k = 0; k < TILEKINDS; k++) {
    char path[1200];
    snprintf(path, sizeof path, "%s/%s", datadir, tilenames[k]);
    dbgprintf2("Create tex %s\n", path);
    // A data directory without the tile leaves the ground untextured.
    if (!fileexists(path)) {
      if (k == 0) dbgprintf("*** Warning: no ground tile %s\n", path);
      continue;
    }
    tiletexs[k] = CreateMaxTexture(path, 0, 100, 1, tiletexlimit);
  }
  texmipmaps = keep;
  tiletex = tiletexs[0];
}

void choosetiletex(uint32_t terrain, int32_t cold) {
  // The first match wins: a swamp with cold 3 keeps the swamp tile, while a forest with cold 2
  // gets the snow one.
  const int32_t k = terrain & TER_CAVE ? 5 : terrain & TER_SWAMP ? 4 : cold >= 2 ? 3 : terrain & TER_WASTE ? 2
                  : terrain & TER_FOREST ? 1 : 0;
  tiletex = tiletexs[k] ? tiletexs[k] : tiletexs[0];
}

void freetiletex() {
  for (uint32_t &t : tiletexs) {
    if (t) {
      const GLuint g = t;
      glDeleteTextures(1, &g);
    }
    // Zeroing the names makes a second call harmless.
    t = 0;
  }
  tiletex = 0;
}

void groundstate() {
  glColor3f(1, 1, 1);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_NORMALIZE);
  glDepthMask(GL_TRUE);
  glEnable(GL_LIGHTING);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  // The vertex colours sent by listvertex take the place of the material's ambient and diffuse
  // parts, which is how the cells' colours show under lighting.
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  if (tiletex) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tiletex);
    glEnable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  const float amb[4] = {0.5f, 0.5f, 0.5f, 1}, dif[4] = {0.4f, 0.4f, 0.4f, 1}, spec[4] = {0.1f, 0.1f, 0.1f, 1};
  glMaterialfv(GL_FRONT, GL_AMBIENT, amb);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, dif);
  glMaterialfv(GL_FRONT, GL_SPECULAR, spec);
  glMaterialf(GL_FRONT, GL_SHININESS, 0);
}

// groundstate must come before the patches, as their lists hold only vertices with their colours,
// normals and texture coordinates. The camera's height is not used.
void drawworld(float camx, float, float camz, bvrange vis) {
  groundstate();
  drawpatches(camx, camz, vis.x0, vis.z0, vis.x1, vis.z1);
  glDisable(GL_BLEND);
  glDisable(GL_COLOR_MATERIAL);
  glEnable(GL_NORMALIZE);
  // The render-state cache knows nothing of the ground's state.
  glDisable(GL_LIGHTING);
  resetglcache();
}

// nx squares need nx + 1 lines: 3 x 2 squares make three strips of four points and four strips of
// three. Each point takes its own ground height, so the lines follow the slope.
void drawgrid(int32_t x0, int32_t y0, int32_t nx, int32_t ny, float step, float off, float lift) {
  if (nx < 1 || ny < 1) return;
  auto at = [&](int32_t i, int32_t j) {
    const float x = static_cast<float>(x0) + static_cast<float>(i) * step + off;
    const float y = static_cast<float>(y0) + static_cast<float>(j) * step + off;
    glVertex3f(x, hfheight(x, y) + lift, y);
  };
  for (int32_t j = 0; j <= ny; j++) {
    glBegin(GL_LINE_STRIP);
    for (int32_t i = 0; i <= nx; i++) at(i, j);
    glEnd();
  }
  for (int32_t i = 0; i <= nx; i++) {
    glBegin(GL_LINE_STRIP);
    for (int32_t j = 0; j <= ny; j++) at(i, j);
    glEnd();
  }
}

// The frame driver's movement grid over the placed battlefield.
void drawgrid(float r, float g, float b, float a) {
  settexmode(0, RM_BLEND);
  glColor4f(r, g, b, a);
  // Leaves out a border one cell wide and shifts the lines by half a cell. With ox 4 and w 20 they
  // run from 4.5 to 22.5, around whole coordinates.
  drawgrid(static_cast<int32_t>(batfield.ox + 1), static_cast<int32_t>(batfield.oz + 1), batfield.w - 2,
           batfield.d - 2, 1.0f, -0.5f, 0.05f);
  glColor4f(1, 1, 1, 1);
}

// Not kept, since nothing would call them: a pick at whole cells (step 1,
// truncated), the screen height of the horizon with the lowest height of a
// row, and two further ground renderers (cell by cell in immediate mode, and
// the whole field from buffer objects in 8 x 8 blocks at four levels).
int32_t groundpick(float camx, float camz, float mx, float my, float step, float *outx, float *outz) {
  *outx = *outz = -1;
  // A step of 0 or less would keep the inner loops from ending.
  if (hfw < 1 || hfh < 1 || !(step > 0)) return 0;
  GLdouble model[16], proj[16];
  GLint view[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, view);
  // mx and my are in a window of 800 x 600 units, scaled here to pixels: mx 400 is half of scrw.
  // GL counts window y from the bottom, so my does too.
  const double sx = scrw * mx * 0.00125, sy = static_cast<int32_t>(scrh * my / 600);
  GLdouble n[3], f[3];
  // Depths 0 and 1 give the ray's ends on the near and far planes. Ends of equal height are
  // refused because ray divides by their difference.
  if (!gluUnProject(sx, sy, 0, model, proj, view, &n[0], &n[1], &n[2]) ||
      !gluUnProject(sx, sy, 1, model, proj, view, &f[0], &f[1], &f[2]) || f[1] == n[1])
    return 0;
  auto clampto = [](double v, int32_t size) { return std::clamp(static_cast<int32_t>(v), 0, size - 1); };
  // Only the rectangle below the ray, widened a little and clamped to the field, is searched.
  const int32_t xlo = clampto(std::min(n[0], f[0]) - 0.9 + 0.5, hfw), xhi = clampto(std::max(n[0], f[0]) + 1.4, hfw);
  const int32_t zlo = clampto(std::min(n[2], f[2]) - 0.9 + 0.5, hfh), zhi = clampto(std::max(n[2], f[2]) + 1.4, hfh);
  // Where the ray reaches a height.
  auto ray = [&](double h, double *rx, double *rz) {
    const double t = (h - n[1]) / (f[1] - n[1]);
    *rx = n[0] + t * (f[0] - n[0]);
    *rz = n[2] + t * (f[2] - n[2]);
  };
  double best = -1;
  for (int32_t z = zlo; z < zhi; z += 4)
    for (int32_t x = xlo; x < xhi; x += 4) {
      double rx, rz;
      // A coarse test on blocks of 4 x 4: the ray at the height of the block's first cell must
      // land within 10 units of (x + 4, z + 4), otherwise the finer points are not tried.
      ray(hfcell(x, z), &rx, &rz);
      if (!(std::fabs(rz - (z + 4)) < 10 && std::fabs(rx - (x + 4)) < 10)) continue;
      for (float fz = static_cast<float>(z); fz < z + 4; fz += step)
        for (float fx = static_cast<float>(x); fx < x + 4; fx += step) {
          ray(hfheight(fx, fz), &rx, &rz);
          // The score is 90 less the distance between the point and where the ray reaches the
          // point's height. A miss of 0.5 and 0.25 gives 89.25, and a camera 30 units away takes
          // off 3 more, so of several crossings the nearer one tends to win.
          double score = 90 - std::fabs(rz - fz) - std::fabs(rx - fx);
          // The camera's share can only lower the score, so a point that fails already needs no
          // further work.
          if (!(score > best)) continue;
          score -= 0.1 * (std::fabs(camx - fx) + std::fabs(camz - fz));
          if (score > best) {
            best = score;
            *outx = fx;
            *outz = fz;
          }
        }
    }
  // A score between -1 and 0 has already written a point but does not count as a hit, so both
  // outputs go back to -1.
  if (best >= 0) return 1;
  *outx = *outz = -1;
  return 0;
}

namespace {

int32_t compiling;  // a list is open

// If GL has no list to give, the result is 0 and the quads that follow are drawn at once;
// closelist then ends only the glBegin.
uint32_t openlist() {
  const GLuint n = glGenLists(1);
  compiling = n != 0;
  if (n) glNewList(n, GL_COMPILE);
  glBegin(GL_QUADS);
  return n;
}

void listvertex(const groundvertex &v) {
  glColor3ub(static_cast<GLubyte>(v.r), static_cast<GLubyte>(v.g), static_cast<GLubyte>(v.b));
  glTexCoord2f(v.s, v.t);
  glNormal3fv(v.n);
  glVertex3f(v.x, v.y, v.z);
}

void closelist() {
  glEnd();
  if (compiling) glEndList();
  compiling = 0;
}

void calllist(uint32_t n) { glCallList(n); }
void droplist(uint32_t n) { glDeleteLists(n, 1); }

// Makes the billboard if it has none yet. For a model number out of range l and r are left as they
// were, so the caller has to set them beforehand.
void billboardedges(int32_t m, float *l, float *r) {
  if (m < 0 || m > highesttmod) return;
  tmod &t = tmods[m];
  if (!t.bbtex) {
    if (t.flags & TMF_QUADBB) MakeSimpleBillboard(m);
    else MakeLODBillboard(m);
  }
  *l = t.bbrect[0];
  *r = t.bbrect[1];
}

}  // namespace

// Has to run before the first drawpatches that is to show anything, since lists are made only
// through the open hook. The initialisers follow the order of the hook structs' fields.
void registerworldhooks(int32_t firsttree) {
  hfworld_hooks = {dirtyregion, freeworldlists, flattenworld};
  patchlist_hooks = {openlist, listvertex, closelist, calllist, droplist};
  massobj_billboard = billboardedges;
  // Without a tree file the numbers stay those of a text-only run.
  if (firsttree >= 0) treemodel = firsttree;
}
