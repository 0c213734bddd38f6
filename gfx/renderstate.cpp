/*
 * Keeps a shadow copy of the bound texture and render mode, so that settexmode sends GL just the
 * difference between the old and the new combination. The copy holds true as long as other code
 * leaves those GL states alone or calls resetglstate, which brings both sides back to a known
 * start. The projection functions load matrices that unprojectground reads back from GL, and
 * visiblerect uses that to turn window corners into a range of battlefield squares.
 */
#include "gfx/renderstate.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "battleview/screens/bvscene.h"
#include "foundation/fatal.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/textures.h"
#include "gfx/window.h"

int32_t rs_glcalls;
int32_t rs_calls, rs_idlecalls;
int32_t has_vbo, has_multitex, has_texenvcombine, has_genmipmap, has_texcompression = -1, has_pointsprite;
int32_t has_swapcontrol;
int32_t clamptoedge_ok = 1, pointsprite_ok = 1;
float viewdist = 600;
float lightdir[4] = {0.1f, 1, -1, 0};
int32_t visx0, visx1, visz0, visz1;
int32_t modtexreduced[2], sprmodtexreduced, sprtexreduced, maptexreduced;

namespace {

int32_t cachetex;      // bound texture, 0 texturing off
// -1 matches no row of the table, so the first mode after a reset is applied in full.
int32_t cachemode = -1;

// Every GL call of settexmode goes through these, so that tests can count them.
void on(GLenum cap) {
  rs_glcalls++;
  glEnable(cap);
}
void off(GLenum cap) {
  rs_glcalls++;
  glDisable(cap);
}
void set(GLenum cap, bool enable) { enable ? on(cap) : off(cap); }
void depthwrites(bool enable) {
  rs_glcalls++;
  glDepthMask(enable ? GL_TRUE : GL_FALSE);
}
void blendfunc(GLenum dst) {
  rs_glcalls++;
  glBlendFunc(GL_SRC_ALPHA, dst);
}
void alpharef(float ref) {
  rs_glcalls++;
  glAlphaFunc(GL_GREATER, ref);
}
void texenv(GLint m) {
  rs_glcalls++;
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, m);
}
void material(float amb, float dif, float spec, float shin) {
  const float a[4] = {amb, amb, amb, 1}, d[4] = {dif, dif, dif, 1}, s[4] = {spec, spec, spec, 1};
  rs_glcalls += 4;
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, a);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, d);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, s);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shin);
}

// Modes that leave the depth buffer unwritten. settexmode asks this for the old and the new mode
// and calls glDepthMask just when the answers differ, so 22 to 23 needs no such call.
bool nodepthmode(int32_t m) { return m == 6 || m == 22 || m == 23 || m == 24; }

struct moderow {
  int16_t mode;
  int8_t cull, blend, alphatest;
  int8_t env;  // 1 replace, 2 modulate, 0 kept
};
// The row {4, 1, 1, 1, 2} culls, blends, alpha tests and modulates. Depth writes, lighting, blend
// function and alpha threshold are special to a few modes and handled in settexmode.
const moderow modes[] = {
    {0, 1, 0, 0, 1},  {1, 1, 1, 1, 1},  {2, 1, 1, 0, 1},  {3, 1, 0, 0, 2},  {4, 1, 1, 1, 2},
    {5, 1, 1, 0, 2},  {6, 0, 0, 0, 1},  {7, 0, 0, 1, 1},  {20, 0, 1, 1, 2}, {21, 0, 1, 0, 2},
    {22, 0, 1, 0, 2}, {23, 0, 1, 0, 2}, {24, 0, 1, 0, 2}, {50, 1, 0, 0, 0}, {51, 1, 0, 0, 0},
};

const moderow *findmode(int32_t m) {
  for (const moderow &r : modes)
    if (r.mode == m) return &r;
  return nullptr;
}

void defaultmaterial() {
  const float a[4] = {0.5f, 0.5f, 0.5f, 1}, d[4] = {0.35f, 0.35f, 0.35f, 1}, s[4] = {0.15f, 0.15f, 0.15f, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, a);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, d);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, s);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
}

// A w of 0 in pos makes the light directional. GL transforms pos by the modelview matrix current
// at this call, so that matrix decides in which space the direction is meant.
void light0(const float *pos) {
  const float white[4] = {1, 1, 1, 1};
  glLightfv(GL_LIGHT0, GL_AMBIENT, white);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, white);
  glLightfv(GL_LIGHT0, GL_POSITION, pos);
}

// The tracked property is chosen before GL_COLOR_MATERIAL is enabled; with GL's default choice,
// enabling would let the current colour overwrite the ambient material too. From here on glColor
// supplies the diffuse material.
void lightingbase() {
  glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  glEnable(GL_NORMALIZE);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glHint(GL_FOG_HINT, GL_DONT_CARE);
}

}  // namespace

// First undoes what the old mode set beyond the table, then sets the new row. Going from 24 to 0
// takes six GL calls (depth mask, blend function, three switches, texture environment); repeating
// the same pair takes none.
void settexmode(int32_t tex, int32_t mode) {
  rs_calls++;
  if ((tex == -1 || tex == cachetex) && (mode == -1 || mode == cachemode)) rs_idlecalls++;
  if (tex != -1 && tex != cachetex) {
    if (tex != 0) {
      if (cachetex == 0) on(GL_TEXTURE_2D);
      rs_glcalls++;
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(tex));
    } else {
      off(GL_TEXTURE_2D);
    }
    cachetex = tex;
  }
  if (mode == -1 || mode == cachemode) return;
  const int32_t old = cachemode;
  cachemode = mode;
  // 22 and 24 have equal table rows and neither writes depth, so one call for the blend function
  // is enough.
  if ((old == 22 && mode == 24) || (old == 24 && mode == 22)) {
    blendfunc(mode == 24 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    return;
  }
  // Undo what the old mode set. Mode 23 writes no depth either, so leaving
  // it turns depth writes back on like the other modes without them.
  if (nodepthmode(old) && !nodepthmode(mode)) depthwrites(true);
  if (old == 23) alpharef(0.25f);
  else if (old >= 50) off(GL_LIGHTING);
  if (old == 24) blendfunc(GL_ONE_MINUS_SRC_ALPHA);
  const moderow *r = findmode(mode);
  // A mode without a row is remembered and its predecessor's extras are undone, but culling,
  // blending and alpha test stay as they were.
  if (!r) return;
  set(GL_CULL_FACE, r->cull);
  set(GL_BLEND, r->blend);
  set(GL_ALPHA_TEST, r->alphatest);
  if (r->env) texenv(r->env == 1 ? GL_REPLACE : GL_MODULATE);
  if (nodepthmode(mode) && !nodepthmode(old)) depthwrites(false);
  if (mode == 23) alpharef(0.1f);
  if (mode == 24) blendfunc(GL_ONE);
  if (mode == 50 || mode == 51) {
    on(GL_LIGHTING);
    if (mode == 50) material(0.5f, 0.4f, 0.1f, 0);
    else material(0.5f, 0.25f, 0.25f, 75);
  }
}

void settexmode2(int32_t tex, int32_t mode) { settexmode(tex, mode); }

uint32_t boundtex() { return static_cast<uint32_t>(cachetex); }

int32_t curtexmode() { return cachemode; }

void resetglcache() {
  cachetex = 0;
  cachemode = -1;
}

// Sets GL to what the emptied cache stands for. Modes that need nothing special rely on the blend
// function, depth mask and alpha threshold given here, since settexmode does not set them on
// entry.
void resetglstate() {
  resetglcache();
  glDisable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, 1);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glDisable(GL_LIGHTING);
  glClearColor(0, 0, 0, 0);
  glAlphaFunc(GL_GREATER, 0.25f);
  glShadeModel(GL_SMOOTH);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  glDepthMask(GL_TRUE);
  defaultmaterial();
  // A fixed direction; lightdir is neither read nor changed here.
  const float pos[4] = {0.1f, 1, -1, 0};
  light0(pos);
  lightingbase();
  glEnable(GL_LIGHT0);
  glEnable(GL_LINE_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
}

void initglstate() {
  glClearColor(0, 0, 0, 0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glAlphaFunc(GL_GREATER, 0.35f);
  glShadeModel(GL_SMOOTH);
  defaultmaterial();
  for (int32_t i = 0; i < 4; i++) lightdir[i] = batfog.light[i];
  light0(lightdir);
  lightingbase();
  const int32_t reduced = texqual < 3;
  texreduced = modtexreduced[0] = modtexreduced[1] = sprmodtexreduced = sprtexreduced = maptexreduced = reduced;
}

void glcheck(const char *label) {
  if (dbglevel < 1) return;
  const GLenum err = glGetError();
  if (err == GL_NO_ERROR) return;
  dbgprintf("*** OpenGL Error [%s]: %s\n", label, reinterpret_cast<const char *>(gluErrorString(err)));
  if (dbglevel >= 3) quit("OpenGL error");
}

void set3dprojection() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // For a viewdist of 600 the far plane lies at about 1039. The sky box's upper corners, about 922
  // from the eye, are thus not cut off.
  gluPerspective(60, static_cast<double>(scrw) / (scrh > 0 ? scrh : 1), 1, std::sqrt(3.0) * viewdist);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
}

void set2dprojection() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, scrw, 0, scrh, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glDisable(GL_DEPTH_TEST);
}

// Works on the matrices and viewport in force, so the 3D camera must be loaded first. winy counts
// from the bottom, as GL does.
void unprojectground(float winx, float winy, float h, float *outx, float *outz) {
  GLdouble model[16], proj[16];
  GLint view[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, view);
  GLdouble nx = 0, ny = 0, nz = 0, fx = 0, fy = 0, fz = 0;
  gluUnProject(winx, winy, 0, model, proj, view, &nx, &ny, &nz);
  gluUnProject(winx, winy, 1, model, proj, view, &fx, &fy, &fz);
  // t runs from the far end (0) to the near end (1). With near height 10, far height -30 and h 0
  // it is 30 / 40 = 0.75, three quarters of the way back towards the eye.
  double t;
  if (fy > h) t = 0;
  else if (ny >= h) t = (h - fy) / (ny - fy);
  else t = 1;
  *outx = static_cast<float>(fx + t * (nx - fx));
  *outz = static_cast<float>(fz + t * (nz - fz));
}

void visiblerect(float lo, float hi) {
  float x, z;
  unprojectground(scrw / 2.0f, scrh / 2.0f, (lo + hi) / 2, &x, &z);
  float minx = x, maxx = x, minz = z, maxz = z;
  const float corners[][3] = {{0, 0, hi},
                              {0, 0, lo},
                              {static_cast<float>(scrw), 0, hi},
                              {static_cast<float>(scrw), 0, lo},
                              {0, static_cast<float>(scrh), lo},
                              {static_cast<float>(scrw), static_cast<float>(scrh), lo}};
  // fmin and fmax pass over a NaN, which a ray lying exactly at the height gives, so one such
  // corner does not spoil the range.
  for (const auto &c : corners) {
    unprojectground(c[0], c[1], c[2], &x, &z);
    minx = std::fmin(minx, x), maxx = std::fmax(maxx, x);
    minz = std::fmin(minz, z), maxz = std::fmax(maxz, z);
  }
  auto clampto = [](float v, int32_t hi) {
    if (!(v >= 0)) return 0;  // NaN too
    return v > hi ? hi : static_cast<int32_t>(v);
  };
  // One square of margin is added before cutting to whole squares: 12.7 to 20.2 becomes 11 to 21.
  visx0 = clampto(minx - 1, batfield.hfw - 1);
  visx1 = clampto(maxx + 1, batfield.hfw - 1);
  visz0 = clampto(minz - 1, batfield.hfd - 1);
  visz1 = clampto(maxz + 1, batfield.hfd - 1);
}

void setscissor(float x, float y, float w) {
  // glScissor counts window pixels, so positions are scaled: with scrw 1600 and vscrw 800, an x of
  // 100 becomes 200.
  const float sx = static_cast<float>(scrw) / vscrw, sy = static_cast<float>(scrh) / vscrh;
  glScissor(static_cast<GLint>(x * sx), static_cast<GLint>(y * sy), static_cast<GLsizei>(w * sx),
            static_cast<GLsizei>(y * sy));
  glEnable(GL_SCISSOR_TEST);
}

void noscissor() { glDisable(GL_SCISSOR_TEST); }

void clearscreen() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  swapbuffers();
}
