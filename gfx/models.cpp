/*
 * Turns model and picture records into GL textures and display lists and draws them, as whole
 * models or as single textured rectangles. A draw that finds nlists at -1 runs OptimizeTmod, which
 * creates the pictures' textures, trims cut-outs and then compiles one list per picture used; the
 * matching state and texture name are kept beside each list and set before it is called. The
 * record code shares the tables tmods and texobjs and reaches back through the hooks set by
 * modelstart.
 */
#include "gfx/models.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "foundation/pixels.h"
#include "foundation/t3f.h"
#include "foundation/timers.h"
#include "gfx/renderstate.h"
#include "gfx/textures.h"

// Read when CrTexObj builds a texture, so a change reaches only pictures that have none yet; the
// others keep their size until a flush.
int32_t modeltexlimit;

namespace {

// Removes the GL side only: the arrays and nlists stay as they are, and delmod frees and resets
// them afterwards. glGenLists returns 0 on failure, so a list of that number ends the program.
void deletelists(tmod &m) {
  for (int32_t i = 0; i < m.nlists; i++) {
    quitif(m.lists[i] == 0, "delmod: trying to delete dl 0");
    glDeleteLists(m.lists[i], 1);
  }
}

void deletetex(uint32_t *t) {
  if (!*t) return;
  // GL may hand a deleted name out again. If the bind cache still held it, a new texture with the
  // same number would look bound already, so the cache is switched to 0 first.
  if (boundtex() == *t) settexmode(0, -1);
  const GLuint name = *t;
  glDeleteTextures(1, &name);
  *t = 0;
}

// What a record loses when the table deletes it.
void freemodelgl(int32_t n) {
  tmod &m = tmods[n];
  if (m.lists) deletelists(m);
  deletetex(&m.bbtex);
}

// Pixels are four bytes with alpha last: at width 64, pixel (3, 2) has its alpha at (2 * 64 + 3) *
// 4 + 3 = 527. There is no bounds check, so the caller clamps x and y.
bool opaque(const texobj &t, int32_t x, int32_t y) {
  return t.pixels[(static_cast<int64_t>(y) * t.w + x) * 4 + 3] != 0;
}

int32_t clampi(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

void CrTexObj(int32_t t) {
  quitif(t < 0 || t >= MAXTEXOBJS, "CrTexObj");
  texobj &o = texobjs[t];
  if (o.w <= 0 || o.gltex) return;
  dbgprintf2("Create Texture for TexObj %d, w%d h%d data%p alpha%d\n", t, o.w, o.h,
             static_cast<void *>(o.pixels), o.alpha);
  // The record keeps its pixels: halving and the edge fill work on a copy.
  int32_t w = o.w, h = o.h;
  uint8_t *pix = static_cast<uint8_t *>(mymalloc(w * h * 4));
  memcpy(pix, o.pixels, static_cast<size_t>(w) * h * 4);
  // Both sides are halved until the larger one fits: with a limit of 256, 1024 * 512 becomes 512 *
  // 256 and then 256 * 128. halveimg takes the size before halving, so w and h change after the
  // call.
  while (modeltexlimit > 0 && (w > modeltexlimit || h > modeltexlimit)) {
    dbgprintf("  zoom down tavrel %d*%d\n", w, h);
    halveimg(pix, w, h);
    w /= 2;
    h /= 2;
  }
  o.gltex = RGBA2Tex(w, h, pix, o.alpha, 1, texmipmaps, texminlinear, texmaglinear, textrilinear, modtexreduced[0]);
  myfree(pix);
  quitif(o.gltex == 0, "failed to created texture object");
  dbgprintf2("success\n");
}

int32_t TmodUsesTex(int32_t n, int32_t t) {
  if (n < 0 || n > highesttmod) return 0;
  const tmod &m = tmods[n];
  if (!m.tex) return 0;
  for (int32_t i = 0; i < m.ntri; i++)
    if (m.tex[i] == t) return 1;
  return 0;
}

// OptimizeTmod sizes its arrays by this count and then walks the pictures with the same test, so
// the two loops must stay alike.
int32_t CountTmodTex(int32_t n) {
  int32_t k = 0;
  for (int32_t t = 0; t <= highesttexobj; t++)
    if (TmodUsesTex(n, t)) {
      dbgprintf2("model %d, uses tex %d\n", n, t);
      k++;
    }
  return k;
}

void CrTmodTexObjs(int32_t n) {
  const tmod &m = tmods[n];
  if (!m.tex) return;
  for (int32_t i = 0; i < m.ntri; i++)
    if (m.tex[i] >= 0 && m.tex[i] <= highesttexobj && !texobjs[m.tex[i]].gltex) CrTexObj(m.tex[i]);
}

// Vertices are not shared: a triangle owns 9 floats in pos and norm and 6 in uv. Vertex 1 of
// triangle 2 is read at 9 * 2 + 3 = 21 and 6 * 2 + 2 = 14.
void EmitTmodTex(int32_t n, int32_t t, int32_t withnormals) {
  const tmod &m = tmods[n];
  glBegin(GL_TRIANGLES);
  for (int32_t i = 0; i < m.ntri; i++) {
    if (m.tex[i] != t) continue;
    for (int32_t v = 0; v < 3; v++) {
      if (withnormals) glNormal3fv(m.norm + 9 * i + 3 * v);
      glTexCoord2fv(m.uv + 6 * i + 2 * v);
      glVertex3fv(m.pos + 9 * i + 3 * v);
    }
  }
  glEnd();
}

// Cuts the transparent left, right and top margins off the quad made of triangles first and first
// + 1, moving positions and texture coordinates together so that the picture stays in place. The
// smaller u is taken to lie at the smaller x or z, and the larger v at the larger y.
void trimmodrect(int32_t n, int32_t first, int32_t t) {
  quitif(n < 0, "trimmodrect: bad nr");
  quitif(first < 0, "trimmodrect: bad trioffs");
  quitif(t < 0, "trimmodrect: bad rt");
  tmod &m = tmods[n];
  const texobj &o = texobjs[t];
  if (o.w <= 0 || !o.pixels || first + 2 > m.ntri) return;
  float umin = 1, umax = 0, vmin = 1, vmax = 0;
  float lo[3] = {999, 999, 999}, hi[3] = {-999, -999, -999};
  float *uv = m.uv + 6 * first, *pos = m.pos + 9 * first;
  for (int32_t k = 0; k < 6; k++) {
    umin = std::fmin(umin, uv[2 * k]), umax = std::fmax(umax, uv[2 * k]);
    vmin = std::fmin(vmin, uv[2 * k + 1]), vmax = std::fmax(vmax, uv[2 * k + 1]);
    for (int32_t a = 0; a < 3; a++) lo[a] = std::fmin(lo[a], pos[3 * k + a]), hi[a] = std::fmax(hi[a], pos[3 * k + a]);
  }
  const int32_t W = o.w, H = o.h;
  // Texture coordinates outside 0..1 must not reach outside the pixels, at
  // the first row and column as at the last.
  const int32_t r0 = clampi(static_cast<int32_t>(vmin * H), 0, H - 1);
  const int32_t r1 = clampi(static_cast<int32_t>(vmax * H + 0.99f), 0, H - 1);
  const int32_t c0 = clampi(static_cast<int32_t>(umin * W), 0, W - 1);
  const int32_t c1 = clampi(static_cast<int32_t>(umax * W + 0.99f), 0, W - 1);
  auto colfree = [&](int32_t x) {
    for (int32_t y = r0; y <= r1; y++)
      if (opaque(o, x, y)) return false;
    return true;
  };
  int32_t left = 0, right = 0, top = 0;
  while (c0 + left <= c1 && colfree(c0 + left)) left++;
  while (c1 - right > c0 + left && colfree(c1 - right)) right++;
  for (int32_t y = r1; y >= 1; y--) {
    bool free = true;
    for (int32_t x = c0 + left; x <= c1 - right && free; x++) free = !opaque(o, x, y);
    if (!free) break;
    top++;
  }
  dbgprintf2("Trimtmod%d left %d right %d top %d\n", n, left, right, top);
  // Margins become fractions of the picture: 8 free columns of 64 give 0.125, so u moves from 0 to
  // 0.125 and, on a quad from x -1 to 1, the edge moves by 0.125 * 2 to -0.75.
  const float fl = static_cast<float>(left) / W, fr = static_cast<float>(right) / W;
  const float ft = static_cast<float>(top) / H;
  for (int32_t k = 0; k < 6; k++) {
    float &u = uv[2 * k], &v = uv[2 * k + 1];
    float &x = pos[3 * k], &y = pos[3 * k + 1], &z = pos[3 * k + 2];
    // The extremes are copies taken before this loop, so moving one corner does not disturb the
    // exact comparisons for the next. A quad flat in z has equal z extremes, which makes its z
    // shift 0.
    if (u == umin) u += fl;
    else if (u == umax) u -= fr;
    if (v == vmax) v -= ft;
    if (x == lo[0]) x += fl * (hi[0] - lo[0]);
    else if (x == hi[0]) x -= fr * (hi[0] - lo[0]);
    if (y == hi[1]) y -= ft * (hi[1] - lo[1]);
    if (z == lo[2]) z += fl * (hi[2] - lo[2]);
    else if (z == hi[2]) z -= fr * (hi[2] - lo[2]);
  }
}

void trimmod(int32_t n) {
  quitif(n < 0, "trimmod: bad nr");
  const tmod &m = tmods[n];
  // The first four triangles are taken as two quads, both trimmed by the picture of triangle 0.
  if (!m.tex || !(m.flags & TMF_CUTOUT) || m.ntri < 4 || m.ntri > 6 || m.tex[0] < 0) return;
  trimmodrect(n, 0, m.tex[0]);
  trimmodrect(n, 2, m.tex[0]);
}

void OptimizeTmod(int32_t n) {
  quitif(n >= MAXTMODS || n > highesttmod, "OptimizeTmod: bad nr");
  if (n < 0) return;
  tmod &m = tmods[n];
  // Any value but -1, 0 included, marks the work as done until delmod resets it.
  if (m.nlists != -1) return;
  // Textures come first because the lists' names are read from them. Trimming must precede
  // compiling, since glNewList copies the vertices as they are at that moment.
  CrTmodTexObjs(n);
  trimmod(n);
  const int32_t k = CountTmodTex(n);
  dbgprintf2("Optimizing Model %d/%d, %d textures\n", n, highesttmod, k);
  if (k == 0) {
    m.nlists = 0;
    return;
  }
  m.nlists = k;
  m.liststate = static_cast<int32_t *>(mymalloc(4 * k));
  m.listtex = static_cast<uint32_t *>(mymalloc(4 * k));
  m.lists = static_cast<uint32_t *>(mymalloc(4 * k));
  int32_t i = 0;
  for (int32_t t = 0; t <= highesttexobj; t++) {
    if (!TmodUsesTex(n, t)) continue;
    quitif(i >= k, "OptimizeTmod: error");
    const texobj &o = texobjs[t];
    // CrTexObj skips a record without width, so a triangle that names such a picture ends the
    // program here.
    quitif(!o.gltex, "OptimizeTmod: tex not created");
    m.listtex[i] = o.gltex;
    // The cut-out flag wins over the blended one; without either the specular red decides: 0.1 is
    // matt, 0.22 already shiny.
    if (m.flags & TMF_CUTOUT) m.liststate[i] = TMS_CUTOUT;
    else if (m.flags & TMF_BLENDED) m.liststate[i] = TMS_BLENDED;
    else m.liststate[i] = o.specular[0] < SHINYSPECULAR ? TMS_MATT : TMS_SHINY;
    m.lists[i] = glGenLists(1);
    glNewList(m.lists[i], GL_COMPILE);
    EmitTmodTex(n, t, m.liststate[i] != TMS_CUTOUT);
    glEndList();
    i++;
  }
}

void OptimizeTmods() {
  const uint32_t t0 = timems();
  for (int32_t n = 0; n <= highesttmod; n++) OptimizeTmod(n);
  dbgprintf("OptimizeTmods, time %d\n", static_cast<int32_t>(timems() - t0));
}

void CreateTexObjs() {
  const uint32_t t0 = timems();
  for (int32_t t = 0; t <= highesttexobj; t++) CrTexObj(t);
  dbgprintf("CreateTexObjs, time %d\n", static_cast<int32_t>(timems() - t0));
}

void settmodstate(int32_t state) {
  static const int32_t modes[9] = {RM_LIT, RM_LITSHINY, RM_TWOSIDEDALPHA, RM_TWOSIDEDALPHA, -1,
                                   RM_MODALPHA, RM_TWOSIDED, RM_OVERLAY, RM_SOLID};
  if (state < 0 || state > 8 || modes[state] < 0) {
    dbgprintf("Usupported tmod state %d\n", state);
    return;
  }
  settexmode(-1, modes[state]);
}

void settmodtex(uint32_t tex) { settexmode(static_cast<int32_t>(tex), -1); }

void drawtmod(int32_t n) {
  if (n < 0 || n > highesttmod) {
    dbgprintf2("*** Failed to draw tmod %d\n", n);
    return;
  }
  tmod &m = tmods[n];
  if (m.nlists == -1) OptimizeTmod(n);
  for (int32_t i = 0; i < m.nlists; i++) {
    settmodstate(m.liststate[i]);
    settmodtex(m.listtex[i]);
    glCallList(m.lists[i]);
  }
}

void DOTmod(int32_t n) {
  if (n < 0 || n > highesttmod) {
    dbgprintf("DOTmod bad nr %d(%d)\n", n, highesttmod);
    return;
  }
  tmod &m = tmods[n];
  if (m.nlists == -1) OptimizeTmod(n);
  // With no textures used, OptimizeTmod allocates no arrays, so index 0 must not be read.
  if (m.nlists < 1) return;
  settmodstate(m.liststate[0]);
  settmodtex(m.listtex[0]);
  glCallList(m.lists[0]);
}

void MakeSimpleBillboard(int32_t n) {
  quitif(n < 0 || n > highesttmod, "MSB: bad nr");
  tmod &m = tmods[n];
  if (m.bbtex || m.ntri < 2 || !m.pos) return;
  quitif(!m.tex, "MakeSimpleBillboard: no textures");
  const int32_t t = m.tex[0];
  dbgprintf2("MakeSimpleBillboard %d, tex %d\n", n, t);
  quitif(t < 0 || t > highesttexobj, "MakeSimpleBillboard: error");
  CrTexObj(t);
  m.bbtex = texobjs[t].gltex;
  const float *p = m.pos, *uv = m.uv;
  // Vertices 0 and 2 serve as opposite corners; vertex 2 starts at p[6] and uv[4]. bbrect holds
  // the two x, then the two y, and bbuv the u and v that belong to them.
  m.bbrect[0] = p[0], m.bbrect[1] = p[6], m.bbrect[2] = p[1], m.bbrect[3] = p[7];
  m.bbuv[0] = uv[0], m.bbuv[1] = uv[4], m.bbuv[2] = uv[1], m.bbuv[3] = uv[5];
  if (m.bbrect[0] != m.bbrect[1] && m.bbrect[2] != m.bbrect[3]) return;
  // Vertices 0 and 2 share a row or a column (the quads of sprite models
  // do): the billboard spans the whole first quad instead of nothing.
  for (int32_t k = 0; k < 6; k++) {
    // Vertex 0 seeds all four edges; a later vertex takes an edge, with its u or v, only when
    // strictly further out, so ties keep the earlier one.
    const float x = p[3 * k], y = p[3 * k + 1];
    if (k == 0 || x < m.bbrect[0]) m.bbrect[0] = x, m.bbuv[0] = uv[2 * k];
    if (k == 0 || x > m.bbrect[1]) m.bbrect[1] = x, m.bbuv[1] = uv[2 * k];
    if (k == 0 || y < m.bbrect[2]) m.bbrect[2] = y, m.bbuv[2] = uv[2 * k + 1];
    if (k == 0 || y > m.bbrect[3]) m.bbrect[3] = y, m.bbuv[3] = uv[2 * k + 1];
  }
}

void MakeLODBillboard(int32_t n) {
  quitif(n < 0 || n > highesttmod, "MLODB: bad nr");
  tmod &m = tmods[n];
  if (m.bbtex || (m.lodkind != 1 && m.lodkind != 2)) return;
  dbgprintf2("MakeLODBillboard %d, lodtex %d\n", n, m.lodtex);
  quitif(m.lodtex < 0 || m.lodtex > highesttexobj, "MakeSimpleBillboard: error");
  CrTexObj(m.lodtex);
  memcpy(m.bbrect, m.lodrect, sizeof m.bbrect);
  m.bbtex = texobjs[m.lodtex].gltex;
  m.bbuv[0] = 0, m.bbuv[1] = 1, m.bbuv[2] = 0, m.bbuv[3] = 1;
}

void DrawTmodBillboard(int32_t n) {
  if (n < 0 || n > highesttmod) return;
  tmod &m = tmods[n];
  if (!m.bbtex) {
    if (m.flags & TMF_QUADBB) MakeSimpleBillboard(n);
    else if (m.lodkind >= 1) MakeLODBillboard(n);
  }
  if (!m.bbtex) return;
  const float *r = m.bbrect, *uv = m.bbuv;
  // The rectangle lies in the plane z = 0 of the current matrix, so a turn towards the camera has
  // to be set by the caller beforehand.
  settexmode(static_cast<int32_t>(m.bbtex), RM_TWOSIDEDALPHA);
  glBegin(GL_QUADS);
  glTexCoord2f(uv[0], uv[3]);
  glVertex3f(r[0], r[3], 0);
  glTexCoord2f(uv[0], uv[2]);
  glVertex3f(r[0], r[2], 0);
  glTexCoord2f(uv[1], uv[2]);
  glVertex3f(r[1], r[2], 0);
  glTexCoord2f(uv[1], uv[3]);
  glVertex3f(r[1], r[3], 0);
  glEnd();
}

void delmod() {
  for (int32_t t = 0; t <= highesttexobj; t++) deletetex(&texobjs[t].gltex);
  for (int32_t n = 0; n <= highesttmod; n++) {
    tmod &m = tmods[n];
    if (m.lists) {
      deletelists(m);
      myfree(m.lists);
      myfree(m.liststate);
      myfree(m.listtex);
      m.lists = nullptr;
      m.liststate = nullptr;
      m.listtex = nullptr;
    }
    m.nlists = -1;
    // bbtex holds the name of a picture's texture, already deleted above. glDeleteTextures ignores
    // names that no longer exist, and the cleared field lets the billboard be made again.
    deletetex(&m.bbtex);
  }
}

void DrawTmodNormals(int32_t n) {
  if (n < 0 || n > highesttmod) return;
  const tmod &m = tmods[n];
  settexmode(0, -1);
  glColor3f(1, 1, 0.1f);
  glBegin(GL_LINES);
  for (int32_t i = 0; i < m.ntri * 3; i++) {
    const float *p = m.pos + 3 * i, *q = m.norm + 3 * i;
    glVertex3fv(p);
    glVertex3f(p[0] + q[0], p[1] + q[1], p[2] + q[2]);
  }
  glEnd();
}

void CheckTmodGL() {
  if (dbglevel < 1) return;
  // glGetError clears the flag it returns, so each call reports at most one error.
  const GLenum e = glGetError();
  if (e != GL_NO_ERROR)
    dbgprintf("*** tavrelmodel OpenGL Error: %s\n", reinterpret_cast<const char *>(gluErrorString(e)));
}

// The start-up steps of the frame driver's set-up.
void modelstart() {
  tmodgl_hooks.freemodel = freemodelgl;
  tmodgl_hooks.flushall = delmod;
  InitTavrelModel();
}

int32_t loadmodelfile(const char *path, int32_t append) {
  if (append) return ReadTavrel(path);
  // A fresh load answers 0, the number of its first model, where appending passes on ReadTavrel's
  // own result.
  return LoadTavrel(path) ? 0 : -1;
}

void scalemodels(float f) { ScaleTmods(f); }

void setmodeltexlimit(int32_t side) { modeltexlimit = side; }
