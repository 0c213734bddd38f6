/*
 * Makes GL textures from pictures in memory, image files and sheet sprites. Every path ends in
 * RGBA2Tex: rgb2t, CreateMaxTexture and cst prepare a pixel block, pass it through rgba2t with the
 * global filter settings and free it after the upload. cst also leaves facts about the sprite it
 * just made in cstw, csth, cstcol and cstalpha, which the next call overwrites.
 */
#include "gfx/textures.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "foundation/image.h"
#include "foundation/pixels.h"
#include "foundation/random.h"
#include "foundation/files.h"
#include "foundation/sheetfile.h"
#include "gfx/renderstate.h"
#include "gfx/window.h"

int32_t texmipmaps = 1, texminlinear = 1, texmaglinear = 1, textrilinear, texreduced;
int32_t lastimgw, lastimgh;
int32_t alphaedgecol[3] = {128, 128, 128};
int32_t texmade;

// Gives fully transparent pixels the mean colour of their neighbours with nonzero alpha, because
// linear filtering mixes that hidden colour in and would draw a fringe. Alpha stays 0 and means
// are taken from pixels with alpha alone, so recolouring in place does not disturb later means.
void fillalphaedges(int32_t w, int32_t h, uint8_t *pix) {
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) {
      uint8_t *p = pix + (static_cast<int64_t>(y) * w + x) * 4;
      if (p[3] != 0) continue;
      int32_t sum[3] = {0, 0, 0}, n = 0;
      for (int32_t yy = y - 1; yy <= y + 1; yy++)
        for (int32_t xx = x - 1; xx <= x + 1; xx++) {
          if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
          const uint8_t *q = pix + (static_cast<int64_t>(yy) * w + xx) * 4;
          if (q[3] == 0) continue;
          for (int32_t c = 0; c < 3; c++) sum[c] += q[c];
          n++;
        }
      if (n > 0)
        for (int32_t c = 0; c < 3; c++) alphaedgecol[c] = sum[c] / n;
      // Without such a neighbour the last mean is used, which alphaedgecol carries over even from
      // an earlier picture.
      for (int32_t c = 0; c < 3; c++) p[c] = static_cast<uint8_t>(alphaedgecol[c]);
    }
}

uint32_t RGBA2Tex(int32_t w, int32_t h, uint8_t *pixels, int32_t alpha, int32_t wrap, int32_t mipmaps,
                  int32_t minlinear, int32_t maglinear, int32_t trilinear, int32_t reduced) {
  // The size is asked of the heap, so pixels must point to a block from it; null counts as 0 bytes
  // and ends the program.
  const int32_t have = pixels ? mymemcheck(pixels) : 0;
  dbgprintf("RGBA2Tex %d %d (%d bytes alloced), alpha %d, comp %d, wrap %d\n", w, h, have, alpha, reduced, wrap);
  quitif(w < 1 || h < 1 || static_cast<int64_t>(have) < static_cast<int64_t>(w) * h * 4,
         "RGBA2Tex: too small mem block");
  if (w < 4 || h < 4) mipmaps = 0;
  if (alpha) fillalphaedges(w, h, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLuint name = 0;
  glGenTextures(1, &name);
  quitif(name == 0, "glGenTextures failed");
  texmade++;
  // Bound through the cache, so that it knows which texture is current.
  settexmode(static_cast<int32_t>(name), -1);
  const GLint edge = clamptoedge_ok ? GL_CLAMP_TO_EDGE : GL_CLAMP;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap ? GL_REPEAT : edge);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap ? GL_REPEAT : edge);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, maglinear ? GL_LINEAR : GL_NEAREST);
  GLint minf;
  // Without mipmap levels a mipmap filter would leave the texture incomplete, and GL would not
  // sample it. With them, trilinear overrides minlinear.
  if (!mipmaps) minf = minlinear ? GL_LINEAR : GL_NEAREST;
  else if (trilinear) minf = GL_LINEAR_MIPMAP_LINEAR;
  else minf = minlinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minf);
  const int32_t compress = reduced && has_texcompression == 1;
  GLint fmt;
  // reduced asks for compression where the driver has it, and otherwise for a format with fewer
  // bits per colour.
  if (alpha) fmt = compress ? GL_COMPRESSED_RGBA_ARB : reduced ? GL_RGBA4 : GL_RGBA;
  else fmt = compress ? GL_COMPRESSED_RGB_ARB : reduced ? GL_RGB5 : GL_RGB;
  dbgprintf3("  internal format 0x%x\n", fmt);
  // gluBuild2DMipmaps also scales the sides to powers of two where needed, whereas glTexImage2D
  // gets the picture at its own size.
  if (mipmaps) {
    quitif(gluBuild2DMipmaps(GL_TEXTURE_2D, fmt, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels) != 0,
           "error building mipmaps (out of memory?)");
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, fmt, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  return name;
}

uint32_t rgba2t(int32_t w, int32_t h, uint8_t *pixels, int32_t alpha, int32_t wrap) {
  return RGBA2Tex(w, h, pixels, alpha, wrap, texmipmaps, texminlinear, texmaglinear, textrilinear, texreduced);
}

uint32_t rgb2t(int32_t w, int32_t h, const uint8_t *rgb, int32_t alphamode, int32_t wrap) {
  const int64_t n = static_cast<int64_t>(w) * h;
  quitif(w < 1 || h < 1 || n * 4 > 0x7fffffff, "rgb2t: out of mem");
  uint8_t *pix = static_cast<uint8_t *>(rawalloc(static_cast<int32_t>(n * 4)));
  quitif(!pix, "rgb2t: out of mem");
  for (int64_t i = 0; i < n; i++) {
    const int32_t r = rgb[i * 3], g = rgb[i * 3 + 1], b = rgb[i * 3 + 2];
    int32_t a = 255;
    if (alphamode == 1 && r == 0 && g == 0 && b == 0) a = 0;
    if (alphamode == 2 && r == 128 && g == 128 && b == 128) a = 0;
    // Dark pixels fade out: a sum of 10 gives alpha 80, and a sum of 32 or more stays opaque.
    if (alphamode == 3 && r + g + b < 32) a = 8 * (r + g + b);
    if (alphamode == 4) {
      // Mode 4 fades by distance from (64, 64, 64): that colour itself gets alpha 0, while (70,
      // 60, 64) has d = 10 and gets 80.
      const int32_t d = (r > 64 ? r - 64 : 64 - r) + (g > 64 ? g - 64 : 64 - g) + (b > 64 ? b - 64 : 64 - b);
      if (d < 32) a = 8 * d;
    }
    uint8_t *p = pix + i * 4;
    p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(b);
    p[3] = static_cast<uint8_t>(a);
  }
  const uint32_t t = rgba2t(w, h, pix, alphamode >= 1, wrap);
  myfree(pix);
  return t;
}

static uint8_t cap255(int32_t v) { return static_cast<uint8_t>(v > 255 ? 255 : v); }

void brightengrey(uint8_t *pix, int32_t w, int32_t h, int32_t brightness, int32_t alphamode) {
  const int64_t n = static_cast<int64_t>(w) * h;
  if (brightness != 100)
    for (int64_t i = 0; i < n; i++)
      for (int32_t c = 0; c < 3; c++) pix[i * 4 + c] = cap255(pix[i * 4 + c] * brightness / 100);
  if (alphamode == 5)
    for (int64_t i = 0; i < n; i++) {
      uint8_t *p = pix + i * 4;
      // The weights add up to 100 and the extra 50 rounds to nearest. The colours read here are
      // already brightened.
      const uint8_t grey = cap255((35 * p[0] + 50 * p[1] + 15 * p[2] + 50) / 100);
      p[0] = p[1] = p[2] = grey;
    }
}

uint32_t CreateMaxTexture(const char *file, int32_t alphamode, int32_t brightness, int32_t wrap, int32_t maxsize) {
  dbgprintf("CreateMaxTexture %s, alpha %d, mipmaps %d, magfilt %d, minfilt %d, compr %d, mx %d\n", file, alphamode,
            texmipmaps, texmaglinear, texminlinear, texreduced, maxsize);
  int32_t w = 0, h = 0;
  uint8_t *pix = loadimage(file, &w, &h, alphamode);
  // Recorded before any halving, so these are the loaded picture's sides and not the texture's.
  lastimgw = w;
  lastimgh = h;
  if (pix && maxsize >= 1)
    while (w > maxsize || h > maxsize) {
      // Both sides are halved together: 1024 x 256 with maxsize 512 becomes 512 x 128.
      halveimg(pix, w, h);
      w /= 2;
      h /= 2;
    }
  if (pix) brightengrey(pix, w, h, brightness, alphamode);
  // A picture the decoder refused ends the program at the block check.
  const uint32_t t = rgba2t(w, h, pix, alphamode != 0, wrap);
  myfree(pix);
  return t;
}

uint32_t maxtex(const char *file, int32_t alphamode, int32_t brightness, int32_t wrap) {
  return CreateMaxTexture(file, alphamode, brightness, wrap, maxtexsize);
}

int32_t spritetint[3] = {256, 256, 256};
int32_t cstw, csth, cstcol = -1, cstalpha;

// The pixel's alpha (and for mode 5 its grey) from the decoded picture.
static void cstalphamode(uint8_t *p, int32_t alphamode) {
  const int32_t r = p[0], g = p[1], b = p[2];
  switch (alphamode) {
    case 0: p[3] = 255; break;
    case 1: p[3] = r >= 247 && g >= 247 && b >= 247 ? 0 : 255; break;
    case 2: {
      const int32_t a = (r + g + b) / 3;
      p[3] = static_cast<uint8_t>(a < 8 ? 0 : a);
      break;
    }
    case 3: {
      // Darkness becomes opacity here: (248, 252, 248) is raised to white and gets alpha 0, while
      // black becomes (7, 3, 7) and gets 255 - 17 / 3 = 250.
      const int32_t rr = cap255(r + 7), gg = cap255(g + 3), bb = cap255(b + 7);  // raised, capped
      p[0] = static_cast<uint8_t>(rr), p[1] = static_cast<uint8_t>(gg), p[2] = static_cast<uint8_t>(bb);
      p[3] = static_cast<uint8_t>(255 - (rr + gg + bb) / 3);
      break;
    }
    case 5: p[0] = p[1] = p[2] = cap255((35 * r + 50 * g + 15 * b + 50) / 100); break;
    default: break;
  }
}

static void cstcoloureffect(uint8_t *p, int32_t effect) {
  if (effect == 1) {
    for (int32_t c = 0; c < 3; c++) p[c] = static_cast<uint8_t>(255 - p[c]);
  } else if (effect == 2) {
    // A tint of 256 leaves the channel unchanged and 0 makes it black.
    for (int32_t c = 0; c < 3; c++) p[c] = cap255(p[c] * spritetint[c] / 256);
  } else if (effect == 3) {
    // One random floor serves both red and green, and blue is at least 176, so black areas turn
    // into speckled blue. The same sprite made again gets other speckles.
    const int32_t v = 50 + fxrandom(100);
    p[0] = cap255(std::max(v, 3 * p[0] / 2));
    p[1] = cap255(std::max(v, 3 * p[1] / 2));
    p[2] = cap255(std::max(176, 3 * p[2]));
  }
}

uint32_t cst(const uint8_t *sheet, int32_t nr, int32_t alphamode, int32_t coloureffect, int32_t brightness,
             int32_t wrap) {
  quitif(!sheet, "cst: bad spradr");
  quitif(memcmp(sheet, "TCS", 3) != 0, "cst: bad sprite header");
  quitif(sfs(sheet) > SHEETMAXSPR, "cst: bad ant");
  quitif(nr < 0 || nr >= sfs(sheet), "cst: bad sprnr");
  int32_t w, h, flags;
  uint32_t uoff, poff;
  sprmeta(sheet, nr, &w, &h, &flags, &uoff, &poff);
  quitif(!uoff && !poff, "cst: no data");
  uint8_t *pix = static_cast<uint8_t *>(rawalloc(w * h * 4));
  quitif(!pix, "cst: out of mem");
  dss(sheet, nr, pix, w, h);
  // GL wants the bottom row first.
  const int32_t row = w * 4;
  for (int32_t y = 0; y < h / 2; y++) std::swap_ranges(pix + y * row, pix + (y + 1) * row, pix + (h - 1 - y) * row);
  int32_t col = -1, colalpha = 0;
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) {
      uint8_t *p = pix + y * row + x * 4;
      // Alpha comes from the decoded colours, so it must be set before the effect and the
      // brightness change them.
      cstalphamode(p, alphamode);
      cstcoloureffect(p, coloureffect);
      if (brightness != 100)
        for (int32_t c = 0; c < 3; c++) p[c] = cap255(p[c] * brightness / 100);
      // Tracks the rightmost column with a visible pixel and the strongest alpha in it; a column
      // further right starts colalpha afresh. A fully transparent picture leaves -1 and 0.
      if (p[3] > 0 && x > col) col = x, colalpha = 0;
      if (x == col && p[3] > colalpha) colalpha = p[3];
    }
  while (maxtexsize > 0 && (w > maxtexsize || h > maxtexsize)) {
    halveimg(pix, w, h);
    w /= 2;
    h /= 2;
  }
  const uint32_t t = rgba2t(w, h, pix, alphamode != 0, wrap);
  myfree(pix);
  cstw = w;
  csth = h;
  // This column counts in the picture as decoded, while cstw and csth are the sides after halving.
  cstcol = col;
  cstalpha = colalpha;
  return t;
}

// Returns the number of sprites in the sheet even when max is smaller; no more than the first max
// entries of tex are written, and those textures are the caller's to delete.
int32_t cstfile(const char *file, uint32_t *tex, int32_t max, int32_t alphamode, int32_t coloureffect,
                int32_t brightness) {
  dbgprintf("cst: %s\n", file);
  uint8_t *sheet = static_cast<uint8_t *>(myloadmalloc(file));
  const char *why = "";
  // The decoders trust the offsets and counts of a checked sheet only.
  if (!checksheet(sheet, loadsize, &why)) failf("cstfile: %s is damaged (%s)", file, why);
  const int32_t n = sfs(sheet);
  for (int32_t i = 0; i < n && i < max; i++) {
    tex[i] = cst(sheet, i, alphamode, coloureffect, brightness, 0);
    if (i % 64 == 63) dbgprintf("  %d\n", i);
  }
  myfree(sheet);
  return n;
}
