/*
 * Draws two kinds of background: a box of walls and ceiling around the eye for 3D scenes, and
 * additive window-wide layers for flat ones. DrawSkybox loads its picture when the name changes,
 * searching the directories given to setskynames. makenebula sets up the layers, nebulacolors
 * gives them new target colours and fadenebula moves the current ones there as time passes. Their
 * pictures come through bgload, possibly over several calls, and DrawNebula draws nothing until
 * nebulaready has them.
 */
#include "gfx/sky.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/image.h"
#include "foundation/pixels.h"
#include "foundation/random.h"
#include "gamedata/nations.h"
#include "game/runpaths.h"
#include "gfx/bgload.h"
#include "gfx/frame.h"
#include "gfx/renderstate.h"
#include "gfx/textures.h"
#include "gfx/window.h"

neblayer neb[NEBLAYERS];
int32_t highestneb = NEBLAYERS - 1;
int32_t nebfading;
int32_t skyloads;

namespace {

char skydirs[3][SKYDIRLEN];
uint32_t skytex;
char skyname[SKYNAMELEN];
const char *const NEBFILES[3] = {"nebula.tga", "galaxy.tga", "cloud.tga"};
uint32_t nebtex[3];       // nebula, galaxy, cloud
int32_t nebmissing[3];    // said once
const int32_t LAYERTEX[NEBLAYERS] = {0, 1, 2, 2};

// Decoded pixels as a texture, halved to the largest size; the pixels go.
uint32_t pixtex(uint8_t *pix, int32_t w, int32_t h, int32_t alpha, int32_t wrap) {
  // Both sides halve together: 4096 by 1024 with a limit of 1024 becomes 1024 by 256. A limit
  // below 1 means no halving.
  while (maxtexsize >= 1 && (w > maxtexsize || h > maxtexsize)) {
    halveimg(pix, w, h);
    w /= 2;
    h /= 2;
  }
  const uint32_t t = rgba2t(w, h, pix, alpha, wrap);
  myfree(pix);
  return t;
}

// A picture as a texture, or 0 with a warning when it is missing or cannot
// be decoded: the pictures come with maps and data sets.
uint32_t picturetex(const char *path, int32_t alphamode, int32_t wrap) {
  if (!fileexists(path) || filesize(path) <= 0) {
    dbgprintf("*** Warning: no picture %s\n", path);
    return 0;
  }
  int32_t w = 0, h = 0;
  uint8_t *pix = loadimage(path, &w, &h, alphamode);
  if (!pix) {
    dbgprintf("*** Warning: picture %s cannot be read\n", path);
    return 0;
  }
  return pixtex(pix, w, h, alphamode != 0, wrap);
}

// Maps come from other players and servers: their sky is a file name
// inside the search directories, never a path.
bool plainname(const char *name) {
  const size_t n = strnlen(name, SKYNAMELEN);
  if (n == 0 || n >= SKYNAMELEN) return false;
  if (!strcmp(name, ".") || !strcmp(name, "..")) return false;
  return !strpbrk(name, "/\\:");
}

void loadsky(const char *name) {
  freeskybox();
  // Stored before the name is checked, and after freeskybox, which empties it. A refused or
  // missing sky is thus remembered, and DrawSkybox does not search for it again in each frame.
  snprintf(skyname, sizeof skyname, "%.*s", SKYNAMELEN - 1, name);
  if (!plainname(name)) {
    dbgprintf("*** Warning: sky name refused (%s)\n", name);
    return;
  }
  char path[SKYDIRLEN + SKYNAMELEN + 2];
  snprintf(path, sizeof path, "%s/%s", skydirs[0], name);
  // A later directory is tried while the path so far does not exist. If none has the file, the
  // warning names the last one tried.
  for (int32_t i = 1; i < 3; i++)
    if (!fileexists(path) && skydirs[i][0]) snprintf(path, sizeof path, "%s/%s", skydirs[i], name);
  skytex = picturetex(path, 0, 0);
  skyloads++;
}

// Mirroring swaps the picture's left and right edge. The side walls use it to meet the front wall
// at the same picture column: u 1 on the right, 0 on the left.
void wall(const skygeom &g, float z, bool mirrored) {
  const float ul = mirrored ? 1.0f : 0.0f, ur = 1 - ul;
  glBegin(GL_QUADS);
  glTexCoord2f(ul, 1);
  glVertex3f(g.x0, g.yt, z);
  glTexCoord2f(ul, g.v);
  glVertex3f(g.x0, g.yb, z);
  glTexCoord2f(ur, g.v);
  glVertex3f(g.x1, g.yb, z);
  glTexCoord2f(ur, 1);
  glVertex3f(g.x1, g.yt, z);
  glEnd();
}

float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

}  // namespace

// The picture spans r upwards from y -r/2, and the walls go eyeh further down at the same scale.
// For viewdist 600 and eyeh 72, r is 720, v -0.1, yb -432 and yt 360.2. The extra 0.2 makes walls
// and ceiling overlap instead of leaving a seam. With the eye r or more below height 0, v reaches
// 1 and no wall is drawn. viewdist must not be 0.
bool skywalls(float viewdist, float eyeh, skygeom *g) {
  const float d = viewdist, r = 1.2f * d;
  g->v = -eyeh / r;
  g->yb = -eyeh - r / 2;
  g->yt = r / 2 + 0.2f;
  g->x0 = -(d + 0.2f);
  g->x1 = d + 0.2f;
  return g->v < 1;
}

// A null directory is stored as empty. A sky already loaded stays until its name changes or
// freeskybox is called.
void setskynames(const char *datadir, const char *mapdir, const char *localmapdir) {
  const char *dirs[3] = {datadir, mapdir, localmapdir};
  for (int32_t i = 0; i < 3; i++) snprintf(skydirs[i], SKYDIRLEN, "%s", dirs[i] ? dirs[i] : "");
}

uint32_t skytexture() { return skytex; }

void DrawSkybox(const char *name) {
  quitif(!name, "DrawSkybox, bad pic");
  if (!name[0]) return;  // no sky named
  // Compares no more characters than skyname can hold; otherwise an overlong name would look new
  // at each call.
  if (strncmp(name, skyname, SKYNAMELEN - 1) != 0 || !skyname[0]) loadsky(name);
  if (!skytex) return;
  const float d = viewdist, r = 1.2f * d;
  skygeom g;
  const bool walls = skywalls(d, cam.h + cam.eh, &g);
  // This mode writes no depth, so what is drawn afterwards covers the sky. The sky must therefore
  // come before the scene.
  settexmode(static_cast<int32_t>(skytex), RM_NODEPTH);
  glColor4f(1, 1, 1, 1);
  glPushMatrix();
  glTranslatef(cam.x + cam.ex, cam.h + cam.eh, cam.z + cam.ez);
  if (walls) {
    wall(g, -d, false);
    for (float turn : {-90.0f, 90.0f}) {
      glPushMatrix();
      glRotatef(turn, 0, 1, 0);
      wall(g, -d, true);
      glPopMatrix();
    }
  }
  // The half turn brings the ceiling edge with v 1 above the front wall, whose top also has v 1,
  // with u running the same way.
  glRotatef(180, 0, 1, 0);
  glBegin(GL_QUADS);
  glTexCoord2f(1, 0);
  glVertex3f(-d, r / 2, -d);
  glTexCoord2f(1, 1);
  glVertex3f(-d, r / 2, d);
  glTexCoord2f(0, 1);
  glVertex3f(d, r / 2, d);
  glTexCoord2f(0, 0);
  glVertex3f(d, r / 2, -d);
  glEnd();
  glPopMatrix();
}

void freeskybox() {
  if (skytex) {
    // GL may hand out a deleted name again. Were it still in the cache, settexmode would take the
    // new texture for bound and skip the bind.
    if (boundtex() == skytex) settexmode(0, -1);
    const GLuint t = skytex;
    glDeleteTextures(1, &t);
  }
  skytex = 0;
  skyname[0] = 0;
}

void makenebula() {
  highestneb = NEBLAYERS - 1;
  // The runtime generator: start-up precedes every game, whose draws must
  // not depend on whether a window is shown.
  const int32_t type = fxrandom(3);
  dbgprintf("highestneb %d, type %d\n", highestneb, type);
  for (int32_t i = 0; i <= highestneb; i++) {
    neblayer &l = neb[i];
    // Draws again until the weighted brightness fits. r 0.1, g 0.8, b 0.6 gives 0.53, which passes
    // for layers 0 and 1 but is too bright for the clouds, so offsets and speed are drawn anew
    // too.
    for (;;) {
      l.offu = fxrandf();
      l.offv = fxrandf();
      l.speed = fxrandf() + 1;
      l.scaleu = fxrandf() * 0.4f + 0.3f;
      l.scalev = (fxrandf() - 0.5f) * 0.2f + l.scaleu;
      float r, g, b;
      if (type == 0) r = fxrandf() * 0.2f, g = fxrandf(), b = fxrandf();
      else if (type == 1) r = fxrandf(), g = fxrandf() * 0.5f + 0.25f, b = fxrandf();
      else r = fxrandf(), g = fxrandf(), b = fxrandf() * 0.2f;
      const float val = g * 0.4f + (b + r) * 0.3f;
      const bool ok = i < 2 ? val >= 0.3f : val >= 0.2f && val < 0.4f;
      if (!ok) continue;
      dbgprintf("  val %.1f (%.1f %.1f %.1f)\n", static_cast<double>(val), static_cast<double>(r),
                static_cast<double>(g), static_cast<double>(b));
      const float c[4] = {r, g, b, 0.15f};
      memcpy(l.cur, c, sizeof c);
      memcpy(l.target, c, sizeof c);
      break;
    }
  }
  neb[0].speed = 0.35f;
  neb[0].scaleu = (fxrandf() - 0.5f) * 0.1f + 0.3f;
  neb[0].scalev = (fxrandf() - 0.5f) * 0.1f + 0.6f;
  neb[1].speed = 0.15f;
  neb[1].scaleu = (fxrandf() - 0.5f) * 0.1f + 0.6f;
  neb[1].scalev = (fxrandf() - 0.5f) * 0.1f + 0.6f;
  nebfading = 0;
}

// An n of -1 gives random targets, other values outside the table give colours around grey 0.25,
// and a nation gives its own, the secondary one for layer 1.
void nebulacolors(int32_t n) {
  float c1[3] = {0.25f, 0.25f, 0.25f}, c2[3] = {0.25f, 0.25f, 0.25f};
  if (n >= 0 && n < NATIONROWS) {
    memcpy(c1, nationdata[n].color, sizeof c1);
    memcpy(c2, nationdata[n].secondarycolor, sizeof c2);
    // Black would add next to nothing in an additive layer, so the first colour stands in.
    if (c2[0] == 0 && c2[1] == 0 && c2[2] == 0) memcpy(c2, c1, sizeof c2);
  }
  for (int32_t i = 0; i <= highestneb; i++) {
    float *t = neb[i].target;
    if (n == -1) {
      t[0] = fxrandf();
      t[1] = fxrandf() * 0.5f + 0.25f;
      t[2] = fxrandf();
    } else {
      const float *base = i == 1 ? c2 : c1;
      for (int32_t k = 0; k < 3; k++) t[k] = base[k] + (fxrandf() - 0.5f) * 0.25f;
    }
    t[3] = 0.15f;
    for (int32_t k = 0; k < 4; k++) t[k] = clamp01(t[k]);
  }
  nebfading = 1;
}

// At 0.0005 per millisecond a channel goes from 0.2 to 0.5 in 600 ms. It stops exactly on the
// target, so the equality test can end the fade; nebfading drops on the first call that finds
// nothing to move.
void fadenebula(int32_t ms) {
  if (ms < 1 || !nebfading) return;
  const float step = ms * 0.0005f;
  bool moved = false;
  for (int32_t i = 0; i <= highestneb; i++)
    for (int32_t k = 0; k < 4; k++) {
      float &c = neb[i].cur[k];
      const float t = neb[i].target[k];
      if (c == t) continue;
      moved = true;
      if (c < t) c = c + step > t ? t : c + step;
      else c = c - step < t ? t : c - step;
    }
  if (!moved) nebfading = 0;
}

float nebaspect(int32_t w, int32_t h) {
  const float a = static_cast<float>(w) / static_cast<float>(h > 1 ? h : 1);
  return a < 1 ? 1 : a > 3 ? 3 : a;
}

void nebquad(float x, float y, float w, float h, float us, float vs, float du, float dv) {
  glBegin(GL_QUADS);
  glTexCoord2f(us, vs);
  glVertex3f(x, y, 0);
  glTexCoord2f(us + du, vs);
  glVertex3f(x + w, y, 0);
  glTexCoord2f(us + du, vs + dv);
  glVertex3f(x + w, y + h, 0);
  glTexCoord2f(us, vs + dv);
  glVertex3f(x, y + h, 0);
  glEnd();
}

// Backdrop picture i from the background loader: its texture once decoded,
// 0 while it is not ready; a missing or undecodable picture is said once
// and leaves the backdrop undrawn.
uint32_t nebtexture(int32_t i) {
  if (nebtex[i] || nebmissing[i]) return nebtex[i];
  char path[PATHSIZE + 20];
  snprintf(path, sizeof path, "%s/%s", datapath, NEBFILES[i]);
  if (!fileexists(path) || filesize(path) <= 0) {
    dbgprintf("*** Warning: no picture %s\n", path);
    nebmissing[i] = 1;
    return 0;
  }
  int32_t w = 0, h = 0;
  uint8_t *pix = nullptr;
  const int32_t r = bgload(path, &w, &h, 6, &pix);
  if (r == 0) return 0;
  if (r < 0 || !pix) {
    dbgprintf("*** Warning: picture %s cannot be read\n", path);
    nebmissing[i] = 1;
    return 0;
  }
  const int32_t mip = texmipmaps;
  // Mipmaps are switched off for this texture alone and the setting is put back. The texture wraps
  // because DrawNebula's coordinates drift beyond 1.
  texmipmaps = 0;
  nebtex[i] = pixtex(pix, w, h, 1, 1);
  texmipmaps = mip;
  return nebtex[i];
}

void LoadNebula() {
  for (int32_t i = 0; i < 3; i++) {
    if (nebtex[i] || nebmissing[i]) continue;
    dbgprintf("LoadNebula%d\n", i + 1);
    nebtexture(i);
  }
}

int32_t nebulaready() {
  bool ready = true;
  // nebtexture stands left of the && so that it runs for all three; the other way round, one
  // unready picture would keep the rest from being requested.
  for (int32_t i = 0; i < 3; i++) ready = nebtexture(i) != 0 && ready;
  return ready ? 1 : 0;
}

void DrawNebula(float a, float b) {
  if (!nebulaready()) return;
  const float aspect = nebaspect(scrw, scrh);
  for (int32_t i = 0; i <= highestneb; i++) {
    const neblayer &l = neb[i];
    settexmode(static_cast<int32_t>(nebtex[LAYERTEX[i]]), RM_ADDITIVE);
    glColor4fv(l.cur);
    // With speed 0.35, an a of 1000 shifts u by 0.014. The u range is widened by the aspect so
    // that a wide window does not stretch the picture.
    const float k = l.speed * 0.00004f;
    nebquad(0, 0, static_cast<float>(scrw), static_cast<float>(scrh), k * a + l.offu, k * b + l.offv,
            aspect * l.scaleu, l.scalev);
  }
}

void FlushNebula() {
  dbgprintf("FlushNebula\n");
  for (int32_t i = 0; i < 3; i++) {
    if (nebtex[i]) {
      if (boundtex() == nebtex[i]) settexmode(0, -1);
      const GLuint t = nebtex[i];
      glDeleteTextures(1, &t);
    }
    nebtex[i] = 0;
    // Clearing the mark lets a later call look for the file again.
    nebmissing[i] = 0;
  }
}
