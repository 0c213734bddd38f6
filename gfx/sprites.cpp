/*
 * Keeps the GL textures of sprites in per-file tables and draws them as quads. A draw call goes
 * through gettex to fsa, which finds the slot for the draw mode or makes the texture, from a
 * replacement picture if replsprs has one and from the sheet otherwise; the texture is then bound
 * and a quad sent. fsa also records the sprite's size, so spritedim, spritewidth and rsprdim need
 * a fetch first. Changing a replacement empties the cache through flushsprites, so that the next
 * fetch sees the new picture.
 */
#include "gfx/sprites.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "foundation/random.h"
#include "foundation/sheetfile.h"
#include "foundation/strings.h"
#include "foundation/tga.h"
#include "gfx/frame.h"
#include "gfx/renderstate.h"
#include "gfx/textures.h"
#include "gfx/window.h"
#include "mods/modexec.h"

replspr replsprs[MAXREPLSPR];
int32_t highreplspr = -1;

int32_t sprtexhits, sprtexmisses;

namespace {

// Per file, made on the first texture stored: SPRMAX x SPRSLOTS names and
// the texture mode each slot was made for.
uint32_t *sprtexs[SPRFILES];
uint8_t *sprmodes[SPRFILES];
uint16_t sprsize[SPRFILES][SPRMAX][2];  // 0: not fetched

void slots(int32_t file) {
  if (sprtexs[file]) return;
  sprtexs[file] = static_cast<uint32_t *>(calloc(static_cast<size_t>(SPRMAX) * SPRSLOTS, sizeof(uint32_t)));
  sprmodes[file] = static_cast<uint8_t *>(calloc(static_cast<size_t>(SPRMAX) * SPRSLOTS, 1));
  quitif(!sprtexs[file] || !sprmodes[file], "fsa: out of mem");
}

struct texmode {
  int32_t alpha, effect, brightness;
};
// Splits a texture mode into what the texture makers take: mode 6 doubles the brightness, 7 and 8
// add a colour effect, and other numbers pass straight on as the alpha mode.
texmode modeof(int32_t t) {
  switch (t) {
    case 6: return {4, 0, 200};
    case 7: return {4, 3, 100};
    case 8: return {3, 2, 100};
    default: return {t, 0, 100};
  }
}

// Takes the draw mode before fsa's subtraction of 10, so 4 and 14 share one texture of mode 4 but
// blend differently.
int32_t screenmode(int32_t drawmode) {
  if (drawmode == 0) return RM_SOLID;
  if (drawmode == 8 || drawmode == 14 || drawmode == 15) return RM_MODBLEND;
  if (drawmode == 24) return RM_ADDITIVE;
  return RM_BLEND;
}

void deltex(uint32_t t) {
  if (!t) return;
  // GL may give the freed name to a new texture; unbinding first keeps the bind cache from taking
  // that one for already bound.
  if (boundtex() == t) settexmode(0, -1);
  const GLuint n = t;
  glDeleteTextures(1, &n);
}

// The common check, and a negative file too: every table here is indexed by
// the file.
void addrcheck(int32_t file, int32_t nr) {
  ConvArmyNbr(file, nr);
  if (file >= 0) return;
  dbgprintf("sprfile %d spr %d\n", file, nr);
  quit("ConvArmyNbr: error!");
}

void drawcheck(int32_t file, int32_t nr, const char *bad) {
  quitif(file > 34, "bad sprite filenbr");
  if (nr >= SPRMAX) failf("%s %d %d", bad, file, nr);
}

float toscrx(float v) { return v * scrw / vscrw; }
float toscry(float v) { return v * scrh / vscrh; }

}  // namespace

// A hit compares the mode alone, so wrap counts just when the texture is made.
int32_t fsa(int32_t file, int32_t nr, int32_t drawmode, int32_t wrap) {
  addrcheck(file, nr);
  quitif(nr >= SPRMAX, "fsa: bad spritenbr");
  // Draw modes from 10 up use the textures of the mode ten lower: 18 uses those of 8, and 24 is
  // kept as 14.
  const int32_t t = drawmode >= 10 ? drawmode - 10 : drawmode;
  slots(file);
  uint32_t *tex = sprtexs[file] + nr * SPRSLOTS;
  uint8_t *mode = sprmodes[file] + nr * SPRSLOTS;
  int32_t slot = -1;
  for (int32_t s = 0; s < SPRSLOTS; s++) {
    if (tex[s] && mode[s] == t) {
      sprtexhits++;
      return s;
    }
    if (!tex[s] && slot < 0) slot = s;
  }
  sprtexmisses++;
  // With all four slots held by other modes, a random one gives way, so a slot number or texture
  // name should not be kept across later fetches of the same sprite.
  if (slot < 0) slot = fxrandom(SPRSLOTS);
  const int32_t keepreduced = texreduced;
  // maxtex and cst pass the global texreduced on to RGBA2Tex, so the sprite setting takes its
  // place until the texture is made.
  texreduced = sprtexreduced;
  deltex(tex[slot]);
  tex[slot] = 0;
  const texmode m = modeof(t);
  uint16_t *size = sprsize[file][nr];
  uint32_t made;
  const int32_t r = findreplspr(file, nr);
  if (r >= 0) {
    int32_t w = 0, h = 0;
    quitif(tgafileinfo(replsprs[r].image, &w, &h) < 0, "FSA: Bad tga file");
    size[0] = static_cast<uint16_t>(w);
    size[1] = static_cast<uint16_t>(h);
    // The colour effect is not passed on, so a replacement shows modes 7 and 8 through the alpha
    // mode and brightness alone.
    made = maxtex(replsprs[r].image, m.alpha, m.brightness, wrap);
    if (replsprs[r].flags & 1) size[0] /= 2, size[1] /= 2;
  } else {
    loadsprfile(file);
    const uint8_t *sheet = sprfile(file);
    quitif(!sheet, "fsa: bug");
    if (nr > sfs(sheet)) {
      logreplsprites();
      dbgprintf("*** Error sprnbr %d, max %d, file %d\n", nr, sfs(sheet), file);
      quit("sprnbr too high for this file");
    }
    // A number equal to the count is left to cst, which refuses it.
    if (nr < sfs(sheet)) {
      size[0] = static_cast<uint16_t>(sprwidth(sheet, nr));
      size[1] = static_cast<uint16_t>(sprheight(sheet, nr));
    }
    const int32_t keeptint[3] = {spritetint[0], spritetint[1], spritetint[2]};
    if (t == 8) spritetint[0] = spritetint[1] = spritetint[2] = 0;  // a dark silhouette
    made = cst(sheet, nr, m.alpha, m.effect, m.brightness, wrap);
    memcpy(spritetint, keeptint, sizeof keeptint);
    if (sprflags(sheet, nr) & 1) size[0] /= 2, size[1] /= 2;
  }
  texreduced = keepreduced;
  tex[slot] = made;
  mode[slot] = static_cast<uint8_t>(t);
  return slot;
}

uint32_t gettex(int32_t file, int32_t nr, int32_t drawmode) {
  const int32_t s = fsa(file, nr, drawmode, 0);
  return sprtexs[file][nr * SPRSLOTS + s];
}

// Looks up without fetching; arguments out of range answer 0, just as an empty slot does.
uint32_t sprtex(int32_t file, int32_t nr, int32_t slot) {
  if (file < 0 || file >= SPRFILES || nr < 0 || nr >= SPRMAX || slot < 0 || slot >= SPRSLOTS || !sprtexs[file])
    return 0;
  return sprtexs[file][nr * SPRSLOTS + slot];
}

int32_t sprtexmode(int32_t file, int32_t nr, int32_t slot) {
  if (!sprtex(file, nr, slot)) return -1;
  return sprmodes[file][nr * SPRSLOTS + slot];
}

void setsprtex(int32_t file, int32_t nr, int32_t slot, uint32_t tex) {
  addrcheck(file, nr);
  if (nr >= SPRMAX || slot < 0 || slot >= SPRSLOTS) return;
  slots(file);
  // The name stored before is not deleted, and the slot's recorded mode stays as it was. The new
  // name belongs to the cache from here on: fsa and flushsprites may delete it.
  sprtexs[file][nr * SPRSLOTS + slot] = tex;
}

void setspritetint(float r, float g, float b, float) {
  const float c[3] = {r, g, b};
  // 256 stands for full strength, so 0.5 becomes 128. Textures already made keep their colours.
  for (int32_t i = 0; i < 3; i++) spritetint[i] = static_cast<int32_t>(c[i] * 256);
}

void spritedim(int32_t file, int32_t nr, int32_t *w, int32_t *h) {
  addrcheck(file, nr);
  quitif(nr >= SPRMAX || !sprsize[file][nr][0], "spritedim: unfetched spr");
  *w = sprsize[file][nr][0];
  *h = sprsize[file][nr][1];
}

int32_t spritewidth(int32_t file, int32_t nr) {
  addrcheck(file, nr);
  quitif(nr >= SPRMAX || !sprsize[file][nr][0], "spritewidth: unfetched spr");
  return sprsize[file][nr][0];
}

int32_t spriteheight(int32_t file, int32_t nr) {
  addrcheck(file, nr);
  return nr < SPRMAX ? sprsize[file][nr][1] : 0;
}

void RSD(int32_t file, int32_t nr, int32_t *w, int32_t *h) {
  addrcheck(file, nr);
  *w = *h = 0;
  // Follows the same choice of source as fsa, replacement before sheet, but leaves the size cache
  // alone. A sheet that lacks the sprite gives 0 x 0.
  const int32_t r = findreplspr(file, nr);
  if (r >= 0) {
    quitif(tgafileinfo(replsprs[r].image, w, h) < 0, "FSA: Bad tga file");
    if (replsprs[r].flags & 1) *w /= 2, *h /= 2;
    return;
  }
  loadsprfile(file);
  const uint8_t *sheet = sprfile(file);
  if (!sheet || nr >= sfs(sheet)) return;
  *w = sprwidth(sheet, nr);
  *h = sprheight(sheet, nr);
  if (sprflags(sheet, nr) & 1) *w /= 2, *h /= 2;
}

void rsprdim(int32_t file, int32_t nr, int32_t *w, int32_t *h) {
  addrcheck(file, nr);
  quitif(nr >= SPRMAX || !sprsize[file][nr][0], "rsprdim: unfetched spr");
  const int32_t r = findreplspr(file, nr);
  uint8_t *img = nullptr;
  int32_t iw = 0, ih = 0;
  if (r >= 0) {
    img = loadtga(replsprs[r].image, &iw, &ih, 0);
    quitif(!img, "rsprdim: Bad tga file");
  } else {
    iw = sprwidth(sprfile(file), nr);
    ih = sprheight(sprfile(file), nr);
  }
  // y counts from the top row; the decoded picture is bottom-up.
  auto visible = [&](int32_t x, int32_t y) {
    if (!img) return GSP(sprfile(file), nr, x, y) != 0;
    const uint8_t *p = img + (static_cast<int64_t>(ih - 1 - y) * iw + x) * 4;
    return p[3] != 0 && (p[0] | p[1] | p[2]) != 0;
  };
  // Rows are cut above the first visible one and nowhere else, so empty rows at the bottom still
  // count. With nothing visible top stays at ih and the height is 0.
  int32_t top = ih;
  for (int32_t y = 0; y < ih && top == ih; y++)
    for (int32_t x = 0; x < iw && top == ih; x++)
      if (visible(x, y)) top = y;
  // Columns go in pairs, one from each side, which keeps the middle in place: 100 columns with 10
  // empty on the left and 20 on the right give lead 10 and width 80.
  int32_t lead = 0;
  for (; 2 * lead < iw; lead++) {
    bool any = false;
    for (int32_t y = 0; y < ih && !any; y++) any = visible(lead, y) || visible(iw - 1 - lead, y);
    if (any) break;
  }
  if (img) myfree(img);
  *h = ih - top;
  *w = iw - 2 * lead;
}

void dsa(int32_t file, int32_t nr, int32_t drawmode, float x, float y, float w, float h, float umax, float vmax) {
  drawcheck(file, nr, "dsa: bad spritenbr");
  settexmode(static_cast<int32_t>(gettex(file, nr, drawmode)), screenmode(drawmode));
  // Mirroring swaps the two texture ends. Otherwise a umax of 0.5 stretches the left half across
  // the whole of w.
  const float u0 = umax == -1 ? 1 : 0, u1 = umax == -1 ? 0 : umax;
  const float x0 = toscrx(x), y0 = toscry(y), x1 = toscrx(x + w), y1 = toscry(y + h);
  glBegin(GL_QUADS);
  // cst stores the bottom row first, so texture position 0 is the sprite's bottom edge and lies at
  // y.
  glTexCoord2f(u0, 0);
  glVertex3f(x0, y0, 0);
  glTexCoord2f(u1, 0);
  glVertex3f(x1, y0, 0);
  glTexCoord2f(u1, vmax);
  glVertex3f(x1, y1, 0);
  glTexCoord2f(u0, vmax);
  glVertex3f(x0, y1, 0);
  glEnd();
}

void drawspr(int32_t file, int32_t nr, int32_t drawmode, float x, float y, float w, float h) {
  dsa(file, nr, drawmode, x, y, w, h, 1, 1);
}

void drawsprcentred(int32_t file, int32_t nr, int32_t drawmode, float x, float y, float w, float h) {
  dsa(file, nr, drawmode, x - w / 2, y, w, h, 1, 1);
}

void dcsp(int32_t file, int32_t nr, int32_t drawmode, float x, float y, float w, float h, float angle, float left,
          float right, float bottom, float top, float s0, float s1, float t0, float t1) {
  drawcheck(file, nr, "dcsp: bad spritenbr");
  // The fetch must come before spritedim, which ends the program for a sprite whose size is not
  // recorded.
  const uint32_t tex = gettex(file, nr, drawmode);
  if (w == 0 || h == 0) {
    int32_t sw, sh;
    spritedim(file, nr, &sw, &sh);
    if (w == 0) w = static_cast<float>(sw);
    if (h == 0) h = static_cast<float>(sh);
  }
  settexmode(static_cast<int32_t>(tex), drawmode == 0 ? RM_SOLID : drawmode == 14 ? RM_MODBLEND : RM_BLEND);
  glPushMatrix();
  // GL applies the later call to the corners first, so they turn about the origin and are then
  // moved to (x, y).
  glTranslatef(toscrx(x), toscry(y), 0);
  glRotatef(-angle, 0, 0, 1);
  // Fractions count from the middle: left 0 and right 1 give -w / 2 and w / 2, which makes (x, y)
  // the centre of a whole sprite.
  const float xl = toscrx((left - 0.5f) * w), xr = toscrx((right - 0.5f) * w);
  const float yb = toscry((bottom - 0.5f) * h), yt = toscry((top - 0.5f) * h);
  glBegin(GL_QUADS);
  glTexCoord2f(s0, t0);
  glVertex3f(xl, yb, 0);
  glTexCoord2f(s1, t0);
  glVertex3f(xr, yb, 0);
  glTexCoord2f(s1, t1);
  glVertex3f(xr, yt, 0);
  glTexCoord2f(s0, t1);
  glVertex3f(xl, yt, 0);
  glEnd();
  glPopMatrix();
}

void drawrotspr(int32_t file, int32_t nr, int32_t drawmode, float x, float y, float w, float h, float angle) {
  dcsp(file, nr, drawmode, x, y, w, h, angle, 0, 1, 0, 1, 0, 1, 0, 1);
}

void Draw3dSprite(int32_t file, int32_t nr, int32_t drawmode, float x, float y, float z, float w, float h) {
  quitif(file > 34, "bad sprite filenbr");
  if (nr >= SPRMAX) {
    dbgprintf("Draw3dSprite %d %d\n", file, nr);
    quit("d3ds: bad spritenbr");
  }
  settexmode(static_cast<int32_t>(gettex(file, nr, drawmode)), RM_TWOSIDEDALPHA);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex3f(x - w / 2, y, z);
  glTexCoord2f(1, 0);
  glVertex3f(x + w / 2, y, z);
  glTexCoord2f(1, 1);
  glVertex3f(x + w / 2, y + h, z);
  glTexCoord2f(0, 1);
  glVertex3f(x - w / 2, y + h, z);
  glEnd();
}

// A sprite has at most one entry, because replacesprite reuses the index found here. Removed
// entries carry file -1 and so match no valid file.
int32_t findreplspr(int32_t file, int32_t nr) {
  for (int32_t i = 0; i <= highreplspr; i++)
    if (replsprs[i].file == file && replsprs[i].nr == nr) return i;
  return -1;
}

int32_t replacesprite(int32_t file, int32_t nr, int32_t flags, const char *image) {
  dbgprintf("Replacing sprite %d(%d) %d(%d)\n", file, SPRFILES, nr, SPRMAX);
  addrcheck(file, nr);
  dbgprintf("   replacing spr %d(%d) %d(%d)\n", file, SPRFILES, nr, SPRMAX);
  if (nr >= SPRMAX) {
    dbgprintf("*** Warning: failed to replace sprite (%s)(%d)\n", image ? image : "", highreplspr);
    return -1;
  }
  int32_t i = findreplspr(file, nr);
  if (i < 0 && highreplspr >= MAXREPLSPR - 1) return -1;
  if (i >= 0) {
    free(replsprs[i].image);
    replsprs[i].image = nullptr;
    replsprs[i].file = -1;
  }
  if (image && image[0]) {
    // A new sprite takes the index after highreplspr. Holes left by removals are not filled and
    // count towards MAXREPLSPR until clearreplsprites.
    if (i < 0) i = ++highreplspr;
    replsprs[i].file = file;
    replsprs[i].nr = nr;
    replsprs[i].image = strdup(image);
    quitif(!replsprs[i].image, "RS: out of mem");
    replsprs[i].flags = flags;
  }
  // The textures of all sprites go, not just this one's, and their sizes must be fetched again
  // before spritedim may be called.
  flushsprites();
  return i;
}

void clearreplsprites() {
  dbgprintf("Clearing replacment sprites\n");
  bool freed = false;
  for (int32_t i = 0; i <= highreplspr; i++) {
    if (replsprs[i].file >= 0) freed = true;
    free(replsprs[i].image);
    replsprs[i] = {-1, 0, nullptr, 0};
  }
  highreplspr = -1;
  if (freed) flushsprites();
}

void logreplsprites() {
  for (int32_t i = 0; i <= highreplspr; i++)
    if (replsprs[i].file >= 0) dbgprintf("%d:%d -> %s\n", replsprs[i].file, replsprs[i].nr, replsprs[i].image);
}

void flushsprites() {
  for (int32_t f = 0; f < SPRFILES; f++) {
    if (!sprtexs[f]) continue;
    for (int32_t n = 0; n < SPRMAX; n++)
      for (int32_t s = 0; s < SPRSLOTS; s++) {
        uint32_t &t = sprtexs[f][n * SPRSLOTS + s];
        if (!t) continue;
        // deltex gets the name by value, so the slot is zeroed here; otherwise fsa would go on
        // finding the deleted texture.
        deltex(t);
        t = 0;
        sprsize[f][n][0] = sprsize[f][n][1] = 0;
      }
  }
}

int32_t ES(int32_t file, int32_t nr, int32_t, const char *outfile) {
  if (file < 0 || file >= SPRFILES || nr < 0 || nr >= SPRMAX) return 0;
  const size_t n = strlen(outfile);
  if (n >= 4 && strcasecmp(outfile + n - 4, ".png") == 0) {
    dbgprintf("*** Warning: no PNG export, %s not written\n", outfile);
    return 0;
  }
  loadsprfile(file);
  // A file or number outside the tables answers 0, but a number past the end of this sheet ends
  // the program. The sheet's own sprite is written even when a replacement is set.
  quitif(!sprfile(file) || nr >= sfs(sprfile(file)), "ES failed");
  sprtotga(sprfile(file), nr, outfile, -1, -1, 0, 0, 0);
  return 1;
}

void sprmodhooks() {
  modhooks.replacesprite = replacesprite;
  modhooks.clearreplsprites = clearreplsprites;
}
