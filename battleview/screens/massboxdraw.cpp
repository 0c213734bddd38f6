// The battlefield's mass boxes in the window: the object sheet's pictures
// made into models at start-up, and every frame the boxes chosen around the
// camera drawn as models or as billboards batched by texture.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "battleview/massboxcells.h"
#include "battleview/massobjects.h"
#include "battleview/screens/bvscene.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/t3f.h"
#include "game/runpaths.h"
#include "gamedata/treesheet.h"
#include "gfx/frame.h"
#include "gfx/models.h"
#include "gfx/renderstate.h"
#include "gfx/spritemodels.h"

// Each row of the tree sheet becomes a model through S2T, its number kept in sheetmodel. The rows
// end at a frame of -1 or at NTREESHEET. The sheet's memory belongs to this function and is freed
// once the models are made.
void InitMassBox() {
  dbgprintf("InitMassBox\n");
  char path[PATHSIZE + 20];
  snprintf(path, sizeof path, "%s/tree.trs", datapath);
  uint8_t *sheet = static_cast<uint8_t *>(tryloadmalloc(path));
  // Without the sheet the boxes keep the model numbers of a text-only run.
  if (!sheet) dbgprintf("*** Warning: can't load %s\n", path);
  for (int32_t e = 0; sheet && e < NTREESHEET && treesheet[e].frame != -1; e++) {
    const treesheetrow &t = treesheet[e];
    int32_t n;
    if (t.flags & TS_THREEPICS)
      n = S2T(sheet, t.frame, t.frame, t.frame + 1, t.flags & TS_SOFTPARAM ? 0.95f : 1.0f, t.scale, 1, 2, 1);
    else
      n = S2T(sheet, t.frame, -1, -1, 0.0f, t.scale, 1, 0, 1);
    // A negative n still goes into sheetmodel below, but must not index tmods.
    if (n >= 0 && (t.flags & TS_FACECAMERA)) {
      tmods[n].flags |= TMF_FACECAM;
      snprintf(tmods[n].name, TMODNAMELEN, "spookytree_%d", e);
    }
    sheetmodel[e] = n;
    dbgprintf2("s2t %d %d\n", n, highesttmod);
  }
  if (sheet) myfree(sheet);
  massbox[0].first = massbox[0].count = massbox[0].bulk = massbox[0].burnclass = 0;
  lastmassbox = lastmassobj = -1;
}

// The side, top, bottom and near planes of the view, from the matrices of
// the frame: a cell wholly outside them draws nothing that can be seen.
static float planes[5][4];

// Multiplies projection by modelview and takes the planes from the rows of the product, which puts
// them in world coordinates. GL stores matrices by column, so row r of column c is at c * 4 + r.
static void viewplanes() {
  float mv[16], pr[16], m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  glGetFloatv(GL_PROJECTION_MATRIX, pr);
  for (int32_t c = 0; c < 4; c++)
    for (int32_t r = 0; r < 4; r++) {
      float v = 0;
      for (int32_t k = 0; k < 4; k++) v += pr[k * 4 + r] * mv[c * 4 + k];
      m[c * 4 + r] = v;
    }
  // Row 3 plus or minus rows 0, 1 and 2 (near only).
  static const int32_t rows[5] = {0, 0, 1, 1, 2};
  static const float signs[5] = {1, -1, 1, -1, 1};
  for (int32_t i = 0; i < 5; i++) {
    float len = 0;
    for (int32_t c = 0; c < 4; c++) {
      planes[i][c] = m[c * 4 + 3] + signs[i] * m[c * 4 + rows[i]];
      if (c < 3) len += planes[i][c] * planes[i][c];
    }
    // Unit normals turn the plane sum into a distance in world units, which the -10 in cellinview
    // relies on. A zero normal is divided by 1.
    len = len > 0 ? std::sqrt(len) : 1;
    for (float &v : planes[i]) v /= len;
  }
}

// A ball around the cell's objects: the tallest stand about 8 units high.
static bool cellinview(int32_t x, int32_t z) {
  const float p[3] = {static_cast<float>(x), hfcell(x, z) + 3, static_cast<float>(z)};
  // One plane with the centre more than 10 units behind it is enough to drop the cell. A cell near
  // a corner of the view may pass although nothing of it shows, which costs time but loses no
  // object.
  for (const auto &q : planes)
    if (q[0] * p[0] + q[1] * p[1] + q[2] * p[2] + q[3] < -10) return false;
  return true;
}

// Gives the half-open range of the box's objects, cut to the bounds of massobj. first and end are
// written only when the result is true.
static bool boxobjects(int32_t b, int32_t x, int32_t z, int32_t *first, int32_t *end) {
  if (!mbdrawable(b, x, z) || !cellinview(x, z)) return false;
  *first = massbox[b].first;
  *end = massbox[b].first + massbox[b].count;
  if (*first < 0) *first = 0;
  if (*end > MAXMASSOBJ) *end = MAXMASSOBJ;
  return true;
}

// n thins the objects out: 1 draws each, 3 draws the first, fourth, seventh and so on. It must be
// positive or the loop would not advance.
static void drawmbmodels(int32_t b, int32_t x, int32_t z, int32_t n) {
  int32_t o, end;
  if (!boxobjects(b, x, z, &o, &end)) return;
  // No brightness of 0 or more equals -1, so the first object sets the colour; later ones do so
  // only on a change.
  float shade = -1;
  for (; o < end; o += n) {
    const massobjrec &m = massobj[o];
    const float px = static_cast<float>(x) + m.x, pz = static_cast<float>(z) + m.z;
    glPushMatrix();
    glTranslatef(px, hfheight(px, pz), pz);
    glScalef(m.size, m.size, m.size);
    // The model number is checked before its flags are read. A camera-facing model turns against
    // the camera's yaw and ignores its own rot.
    const bool face = m.model <= highesttmod && (tmods[m.model].flags & TMF_FACECAM);
    glRotatef(face ? -cam.yaw : m.rot, 0, 1, 0);
    if (m.bright != shade) {
      shade = m.bright;
      glColor3f(shade, shade, shade);
    }
    drawtmod(m.model);
    glPopMatrix();
  }
}

// Consecutive objects with the same texture share one glBegin/glEnd pair, and open tells whether
// one is running. GL allows no texture change inside such a pair, so the batch is ended before a
// texture is made or bound.
static void drawmbbillboards(int32_t b, int32_t x, int32_t z, int32_t n) {
  int32_t o, end;
  if (!boxobjects(b, x, z, &o, &end)) return;
  settexmode(-1, RM_TWOSIDEDALPHA);
  bool open = false;
  float shade = -1;
  for (; o < end; o += n) {
    const massobjrec &m = massobj[o];
    if (m.model > highesttmod) continue;
    tmod &t = tmods[m.model];
    // Billboards are made on first use. A model that still has no texture afterwards is skipped,
    // with the batch already closed.
    if (!t.bbtex) {
      if (open) glEnd();
      open = false;
      if (t.flags & TMF_QUADBB) MakeSimpleBillboard(m.model);
      else MakeLODBillboard(m.model);
      if (!t.bbtex) continue;
    }
    if (boundtex() != t.bbtex) {
      if (open) glEnd();
      open = false;
      settexmode(static_cast<int32_t>(t.bbtex), -1);
    }
    if (!open) glBegin(GL_QUADS);
    open = true;
    if (m.bright != shade) {
      shade = m.bright;
      glColor3f(shade, shade, shade);
    }
    const float px = static_cast<float>(x) + m.x, pz = static_cast<float>(z) + m.z, s = m.size;
    // The foot stands at the height of the cell holding the object, not at the interpolated height
    // the models use: x 12.7 reads cell 12.
    const float g = hfcell(static_cast<int32_t>(px), static_cast<int32_t>(pz));
    const float *r = t.bbrect, *uv = t.bbuv;
    glTexCoord2f(uv[0], uv[3]);
    glVertex3f(px + s * r[0], g + s * r[3], pz);
    glTexCoord2f(uv[0], uv[2]);
    glVertex3f(px + s * r[0], g + s * r[2], pz);
    glTexCoord2f(uv[1], uv[2]);
    glVertex3f(px + s * r[1], g + s * r[2], pz);
    glTexCoord2f(uv[1], uv[3]);
    glVertex3f(px + s * r[1], g + s * r[3], pz);
  }
  if (open) glEnd();
}

// viewplanes has to run before massboxcells, because both drawers test their cells against the
// planes of this frame. fogend stays 0 when fog is off.
void drawmassboxes(float, float camx, float camz, bvrange vis) {
  float fogend = 0;
  const int32_t fog = glIsEnabled(GL_FOG);
  if (fog) glGetFloatv(GL_FOG_END, &fogend);
  static const massboxdrawer drawer = {drawmbmodels, drawmbbillboards};
  viewplanes();
  massboxcells(camx, camz, vis.x0, vis.z0, vis.x1, vis.z1, massboxrange(fog, fogend), cam.yaw, drawer);
  // The drawers leave the last object's shade as the current colour.
  glColor3f(1, 1, 1);
}
