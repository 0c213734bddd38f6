// Camera-facing squares of the explosion or the smoke texture for the 3D
// particles, flat squares for the screen particles, small turning squares of
// a sprite for the weather.
#include "gfx/particledraw.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/random.h"
#include "foundation/timers.h"
#include "gfx/bgload.h"
#include "gfx/frame.h"
#include "gfx/renderstate.h"
#include "gfx/sprites.h"
#include "gfx/window.h"

namespace {

uint32_t fxexpl, fxsmoke;   // the 3D textures
uint32_t p2dexpl, p2dsmoke;  // the screen particles' own pair
// An empty name means that there is no picture, and CreatePart2DTex then leaves its texture at 0.
char p2dexplname[2600], p2dsmokename[2600];
bool p2dstarted;

void deltex(uint32_t *t) {
  if (!*t) return;
  // As with the model textures, the bind cache must let go of a name before GL can give it out
  // again.
  if (boundtex() == *t) settexmode(0, -1);
  const GLuint n = *t;
  glDeleteTextures(1, &n);
  *t = 0;
}

void quad(float h) {
  glTexCoord2f(0, 1);
  glVertex3f(-h, h, 0);
  glTexCoord2f(0, 0);
  glVertex3f(-h, -h, 0);
  glTexCoord2f(1, 0);
  glVertex3f(h, -h, 0);
  glTexCoord2f(1, 1);
  glVertex3f(h, h, 0);
}

// Flickering particles are hidden for 256 ms and shown for 256 ms, each number running 23 ms ahead
// of the one before. At clock 240, particle 0 has bit 256 clear and is hidden, while particle 1 is
// at 263 and shows.
bool flickeroff(int32_t kind, uint32_t clock, int32_t i) {
  return (kind & PK_FLICKER) && !((clock + 23u * static_cast<uint32_t>(i)) & 256u);
}

void pass3d(bool smoke, bvrange vis, uint32_t clock) {
  settexmode(static_cast<int32_t>(smoke ? fxsmoke : fxexpl), smoke ? RM_OVERLAY : RM_ADDITIVE);
  for (int32_t i = 0; i <= particlehigh; i++) {
    const particle &p = particles[i];
    // Dead records stay in the table below the highest number, so alpha has to be tested. The box
    // below limits x and z only, not height.
    if (!(p.alpha > 0) || ((p.kind & PK_SMOKE) != 0) != smoke || flickeroff(p.kind, clock, i)) continue;
    if (p.x < vis.x0 || p.x > vis.x1 || p.z < vis.z0 || p.z > vis.z1) continue;
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    // Undoing the camera's yaw and then its pitch turns the square to face the viewer. The matrix
    // may not change between glBegin and glEnd, so each particle needs its own pair, unlike in
    // pass2d, which adds the position to the corners.
    glRotatef(-cam.yaw, 0, 1, 0);
    glRotatef(-cam.pitch, 1, 0, 0);
    glColor4f(p.r, p.g, p.b, p.alpha);
    glBegin(GL_QUADS);
    quad(p.size * 0.5f);
    glEnd();
    glPopMatrix();
  }
}

void pass2d(bool smoke, int32_t layer, uint32_t clock) {
  // Through the cache, so that it knows the blend: 22 normal, 24 additive.
  settexmode(static_cast<int32_t>(smoke ? p2dsmoke : p2dexpl), smoke ? RM_OVERLAY : RM_ADDITIVE);
  glBegin(GL_QUADS);
  for (int32_t i = 0; i <= part2dhigh; i++) {
    const part2d &p = part2ds[i];
    if (!(p.alpha > 0) || ((p.kind & PK_SMOKE) != 0) != smoke || flickeroff(p.kind, clock, i)) continue;
    if ((layer == 0 && (p.kind & PK_LAYER1)) || (layer == 1 && !(p.kind & PK_LAYER1))) continue;
    const float h = p.size * 0.5f;
    glColor4f(p.r, p.g, p.b, p.alpha);
    glTexCoord2f(0, 1);
    glVertex3f(p.x - h, p.y + h, 0);
    glTexCoord2f(0, 0);
    glVertex3f(p.x - h, p.y - h, 0);
    glTexCoord2f(1, 0);
    glVertex3f(p.x + h, p.y - h, 0);
    glTexCoord2f(1, 1);
    glVertex3f(p.x + h, p.y + h, 0);
  }
  glEnd();
}

// A picture that is missing leaves the screen particles untextured, as the
// 3D ones, rather than ending the program.
void texname(char *name, size_t size, const char *datadir, const char *file) {
  snprintf(name, size, "%s/%s", datadir, file);
  if (fileexists(name)) return;
  dbgprintf("*** Warning: no particle picture %s\n", name);
  name[0] = 0;
}

}  // namespace

// Takes over the two names, which freefxtextures later deletes; names held before are overwritten,
// not deleted.
void setfxtextures(uint32_t explosion, uint32_t smoke) {
  fxexpl = explosion;
  fxsmoke = smoke;
}

void freefxtextures() {
  deltex(&fxexpl);
  deltex(&fxsmoke);
}

void drawparticles(int32_t glow, int32_t smoke, bvrange vis) {
  if (!glow && !smoke) return;
  // One clock reading serves both passes, so flicker agrees within a frame. Smoke goes first,
  // which lets the additive glow brighten what the smoke has covered.
  const uint32_t clock = timems();
  if (smoke) pass3d(true, vis, clock);
  if (glow) pass3d(false, vis, clock);
}

void particlering(int32_t n, float x, float y, float z, float radius, float r, float g, float b, float size) {
  for (int32_t i = 0; i < n; i++) {
    const float a = fxrandf() * 6.283f, f = fxrandf();
    // Thins out the middle: with fxrandf uniform over 0..1, a fifth of the tries fall inside 0.2
    // of the radius and four in five of those are dropped, so 100 tries leave about 84. The alpha
    // of 0.011 lies just above the 0.01 at which moveparticle kills, and addparticle's rate of 0
    // keeps it there.
    if (f < 0.2f && fxrandf() < 0.8f) continue;
    addparticle(x + f * radius * std::cos(a), y + f * radius * std::sin(a), z + (fxrandf() - 0.5f) * radius * 0.5f,
                size, 0, r, g, b, 0.011f);
  }
}

void setpart2dtexnames(const char *datadir) {
  texname(p2dexplname, sizeof p2dexplname, datadir, "expl_white.tga");
  texname(p2dsmokename, sizeof p2dsmokename, datadir, "smoke_white.tga");
}

void CreatePart2DTex() {
  if (!p2dstarted) {
    dbgprintf("CreatePart2DTex\n");
    startbgload();
    p2dstarted = true;
  }
  // A texture still at 0 is asked for again on each call, which also restores the pair after
  // freepart2dtex.
  if (!p2dexpl && p2dexplname[0]) p2dexpl = bgload_CreateMaxTexture(p2dexplname, 2, 100, 0, maxtexsize);
  if (!p2dsmoke && p2dsmokename[0]) p2dsmoke = bgload_CreateMaxTexture(p2dsmokename, 2, 100, 0, maxtexsize);
}

void freepart2dtex() {
  deltex(&p2dexpl);
  deltex(&p2dsmoke);
}

void drawpart2ds(int32_t glow, int32_t smoke, int32_t layer) {
  // Returning here with no particles also puts off loading the textures until there is something
  // to draw.
  if (part2dhigh < 0 || (!glow && !smoke)) return;
  CreatePart2DTex();
  const uint32_t clock = timems();
  // Positions are in virtual GUI units, the projection in pixels.
  glPushMatrix();
  // With a 1600 pixel window and 800 virtual units, x 100 lands on pixel 200.
  glScalef(static_cast<float>(scrw) / vscrw, static_cast<float>(scrh) / vscrh, 1);
  if (smoke) pass2d(true, layer, clock);
  if (glow) pass2d(false, layer, clock);
  glPopMatrix();
  // Texturing off, depth writes and normal blending back.
  settexmode(0, RM_BLEND);
}

void shiftpart2ds(float dx, float dy) {
  for (int32_t i = 0; i <= part2dhigh; i++) part2ds[i].x += dx, part2ds[i].y += dy;
}

// f is the relative change, 0 leaving all as it is: with f 0.1 and the centre at 400, x 500 moves
// to 510 and a size of 20 becomes 22.
void zoompart2ds(float f, float cx, float cy) {
  for (int32_t i = 0; i <= part2dhigh; i++) {
    part2d &p = part2ds[i];
    p.x = (p.x - cx) * (1 + f) + cx;
    p.y = (p.y - cy) * (1 + f) + cy;
    p.size *= 1 + f;
  }
}

void drawwp() {
  if (wphigh < 0) return;
  settexmode(static_cast<int32_t>(gettex(wpkind.sheet, wpkind.sprite, 4)), RM_OVERLAY);
  glColor3f(0.5f, 0.5f, 0.5f);
  const bool turns = wpkind.sprite != 74 && wpkind.sprite != 75;  // rain falls straight
  // The view runs towards smaller z: a camera at z 10 with a view distance of 40 draws specks
  // between -10 and 10, both bounds excluded.
  const float nearz = cam.z, farz = cam.z - viewdist / 2;
  const float h = 0.05f;
  for (int32_t i = 0; i <= wphigh; i++) {
    const wp &p = wps[i];
    if (!(p.life > 0) || !(p.z > farz && p.z < nearz)) continue;
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    if (turns) {
      glRotatef(p.turny, 0, 1, 0);
      glRotatef(p.turnx, 1, 0, 0);
    }
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-h, -h, 0);
    glTexCoord2f(1, 0);
    glVertex3f(h, -h, 0);
    glTexCoord2f(1, 1);
    glVertex3f(h, h, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-h, h, 0);
    glEnd();
    glPopMatrix();
  }
}

void part2dburst(float x, float y, float r, float g, float b, float alpha, float size, int32_t n, float spread,
                 float gravity, float rate, int32_t kind) {
  for (int32_t k = 0; k < n; k++) {
    const int32_t i = addpart2drand(x, y, spread, gravity, size, rate, kind, r, g, b);
    // addpart2drand starts each record at alpha 1, so the wanted value is set afterwards; a full
    // table gives -1 and that particle is dropped.
    if (i >= 0) part2ds[i].alpha = alpha;
  }
}

void part2dring(int32_t n, float x, float y, float radius, float r, float g, float b, float size) {
  for (int32_t i = 0; i < n; i++) {
    const float a = fxrandf() * 6.283f, f = fxrandf();
    if (f < 0.2f && fxrandf() < 0.8f) continue;
    addpart2d(x + f * radius * std::cos(a), y + f * radius * std::sin(a), size, 0, r, g, b, 0.011f);
  }
}

void particledust(float x, float y, float z, float r, float g, float b, int32_t n, float size) {
  for (int32_t k = 0; k < n; k++) {
    const float px = x + 2 * fxrandf() - 1, py = y + 2 * fxrandf() - 1, pz = z + 2 * fxrandf() - 1;
    const int32_t i = addparticlerand(px, py, pz, 0.1f, 0, size, 0.02f, 0, r, g, b);
    if (i < 0) continue;
    // Ten seconds at rate 0.02 take alpha from 1 to 0.8 and grow the size by 1.2, so the particle
    // survives the move. The faint alpha must come after it: 0.03 - 0.2 would kill the particle at
    // once.
    moveparticle(i, 10);
    particles[i].alpha = 0.03f;
    particles[i].vz = 0;
  }
}

void part2ddust(float x, float y, float r, float g, float b, int32_t n, float size) {
  for (int32_t k = 0; k < n; k++) {
    const float px = x + 2 * fxrandf() - 1, py = y + 2 * fxrandf() - 1;
    const int32_t i = addpart2drand(px, py, 0.1f, 0, size, 0.02f, 0, r, g, b);
    if (i < 0) continue;
    // The same order as in particledust: move while alpha is still 1, then make the speck faint.
    movepart2d(i, 10);
    part2ds[i].alpha = 0.03f;
  }
}
