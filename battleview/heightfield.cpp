/*
 * Keeps the heights in a fixed grid and derives from them the vertex block the ground is drawn
 * from. The two are laid out differently: heights run column by column with a stride of 1024,
 * vertex arrays row by row with a stride of hfw. A loader sets hfw and hfh, calls allochf, fills
 * texture coordinates and vertices, and then writes the colours. It also drops the compiled
 * patches and sets shadevalid to 0, so that the next shade query works from the new heights.
 */
#include "battleview/heightfield.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "battleview/groundcolors.h"
#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/tga.h"

float hfield[HFMAX * HFMAX];
int32_t hfw = 0, hfh = 0;
uint8_t *hfblock = nullptr;
float *hfverts = nullptr;
float *hftexcoord = nullptr;
float *hfnormals = nullptr;
uint8_t *hfcolors = nullptr;
hfworldhooks hfworld_hooks = {nullptr, nullptr, nullptr};

static void forgetblock() {
  hfblock = nullptr;
  hfverts = hftexcoord = hfnormals = nullptr;
  hfcolors = nullptr;
}

// Frees nothing, so a block that is still held must go through FHfM first.
int32_t clearhfield() {
  hfw = hfh = 0;
  forgetblock();
  return 1;
}

void FHfM() {
  if (!hfblock) return;
  dbgprintf("FHfM\n");
  myfree(hfblock);
  forgetblock();
}

// Needs hfw and hfh set. One block holds the four arrays one after another: for 16 x 16 cells, n
// is 256, texture coordinates start at byte 3072, normals at 5120 and colours at 8192, of 9216 in
// all. Colours start at zero.
void allochf() {
  FHfM();
  int32_t n = hfw * hfh;
  hfblock = static_cast<uint8_t *>(mymalloc(n * HFVERTEXBYTES));
  memset(hfblock, 0, static_cast<size_t>(n) * HFVERTEXBYTES);
  hfverts = reinterpret_cast<float *>(hfblock);
  hftexcoord = reinterpret_cast<float *>(hfblock + n * 12);
  hfnormals = reinterpret_cast<float *>(hfblock + n * 20);
  hfcolors = hfblock + n * 32;
}

// Positions are finished before the normals, which read the next vertex along x and along y. The
// normals of the cells just before the rectangle depend on it too, so after changing a cell, start
// the rectangle one cell earlier on both axes.
void updatevertices(int32_t x0, int32_t y0, int32_t w, int32_t h) {
  if (!hfblock) return;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  int32_t x1 = std::min(x0 + w, hfw), y1 = std::min(y0 + h, hfh);
  for (int32_t y = y0; y < y1; y++)
    for (int32_t x = x0; x < x1; x++) {
      float *p = hfverts + 3 * (y * hfw + x);
      p[0] = static_cast<float>(x);
      p[1] = hfat(x, y);
      p[2] = static_cast<float>(y);
    }
  for (int32_t y = y0; y < y1; y++)
    for (int32_t x = x0; x < x1; x++) {
      float *n = hfnormals + 3 * (y * hfw + x);
      // The last row and column have no far neighbour: they face straight up.
      if (x + 1 >= hfw || y + 1 >= hfh) {
        n[0] = 0.0f, n[1] = 1.0f, n[2] = 0.0f;
        continue;
      }
      const float *p = hfverts + 3 * (y * hfw + x);
      const float *py = hfverts + 3 * ((y + 1) * hfw + x);
      const float *px = hfverts + 3 * (y * hfw + x + 1);
      float a[3] = {py[0] - p[0], py[1] - p[1], py[2] - p[2]};
      float b[3] = {px[0] - p[0], px[1] - p[1], px[2] - p[2]};
      // The y edge comes first and the x edge second, which makes the normal point up: flat ground
      // gives 0, 1, 0.
      trinormal(a, b, n);
    }
  if (hfworld_hooks.markpatches) hfworld_hooks.markpatches(x0, y0, x1 - x0, y1 - y0);
}

void UpdateVertexArrays() {
  quitif(!hfblock, "UpdateVertexArrays: minne!");
  updatevertices(0, 0, hfw, hfh);
}

void UpdateTexArray() {
  quitif(!hfblock, "UpdateTexArray: minne!");
  for (int32_t y = 0; y < hfh; y++)
    for (int32_t x = 0; x < hfw; x++) {
      float *t = hftexcoord + 2 * (y * hfw + x);
      // One texture unit spans 8 cells.
      t[0] = static_cast<float>(x) * 0.125f;
      t[1] = static_cast<float>(y) * 0.125f;
    }
}

void updatehfarrays() {
  UpdateTexArray();
  UpdateVertexArrays();
}

void OptimizeWorld() {
  if (hfworld_hooks.optimizeworld) hfworld_hooks.optimizeworld();
}

// Changes the height alone: the caller still has to refresh the vertices and, if shadows matter,
// reset shadevalid.
void sethf(int32_t x, int32_t y, float h) {
  if (x < 0 || y < 0 || x >= hfw || y >= hfh) return;
  hfat(x, y) = h;
}

float hfheight(float fx, float fy) {
  // A field without a 2 x 2 cell has nothing to interpolate between.
  if (hfw < 1 || hfh < 1) return 0.0f;
  if (hfw < 2 || hfh < 2) return hfat(0, 0);
  fx = std::max(fx, 0.0f);
  fy = std::max(fy, 0.0f);
  // Stopping at hfw - 2 keeps i + 1 inside the field. In a field 10 wide, points beyond x = 8 take
  // the height of column 8, as u is then 0.
  fx = std::min(fx, static_cast<float>(hfw - 2));
  fy = std::min(fy, static_cast<float>(hfh - 2));
  int32_t i = static_cast<int32_t>(fx), j = static_cast<int32_t>(fy);
  float u = fx - static_cast<float>(i), t = fy - static_cast<float>(j);
  return hfat(i, j) * (1 - u) * (1 - t) + hfat(i + 1, j) * u * (1 - t) + hfat(i, j + 1) * (1 - u) * t +
         hfat(i + 1, j + 1) * u * t;
}

float hfcell(int32_t x, int32_t y) {
  if (hfw < 1 || hfh < 1) return 0.0f;
  x = std::min(std::max(x, 0), hfw - 1);
  y = std::min(std::max(y, 0), hfh - 1);
  return hfat(x, y);
}

// The mean height difference to the neighbours that exist: a corner cell of height 2 beside
// heights 3 and 2 has a slope of 0.5.
float hfslope(int32_t x, int32_t y) {
  if (hfw < 1 || hfh < 1) return 0.0f;
  x = std::min(std::max(x, 0), hfw - 1);
  y = std::min(std::max(y, 0), hfh - 1);
  float h = hfat(x, y), sum = 0;
  int32_t n = 0;
  static const int32_t dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
  for (int32_t k = 0; k < 4; k++) {
    int32_t nx = x + dx[k], ny = y + dy[k];
    if (nx < 0 || ny < 0 || nx >= hfw || ny >= hfh) continue;
    sum += std::fabs(hfat(nx, ny) - h);
    n++;
  }
  return n ? sum / static_cast<float>(n) : 0.0f;  // a lone cell is flat
}

// An empty field yields 99999 and -99999, so the low value lies above the high one.
void hfminmax(float *lo, float *hi) {
  float l = 99999.0f, h = -99999.0f;
  for (int32_t x = 0; x < hfw; x++)
    for (int32_t y = 0; y < hfh; y++) {
      float v = hfat(x, y);
      if (v < l) l = v;
      if (v > h) h = v;
    }
  if (lo) *lo = l;
  if (hi) *hi = h;
}

void trinormal(const float *a, const float *b, float *n) {
  float c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  float len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  // Edges without area give a zero vector instead of a division by zero.
  if (len <= 0) len = 1;
  n[0] = c[0] / len, n[1] = c[1] / len, n[2] = c[2] / len;
}

void PHf(FILE *f) {
  putint(hfw, f);
  putint(hfh, f);
  for (int32_t x = 0; x < hfw; x++) putmany(&hfat(x, 0), 4, hfh, f);
  int32_t n = hfw * hfh * 4;
  if (hfcolors) {
    putmany(hfcolors, 1, n, f);
  } else {
    // GetHfield expects the colour bytes in any case, so zeros stand in when there is no block.
    for (int32_t i = 0; i < n; i++) putbyte(0, f);
  }
}

void GetHfield(FILE *f) {
  if (hfworld_hooks.deletepatches) hfworld_hooks.deletepatches();
  int32_t w = fgetint(f), h = fgetint(f);
  dbgprintf2("GetHfield %dx%d\n", w, h);
  // Must come before the columns are read, as they go straight into the fixed grid.
  quitif(w < 0 || h < 0 || w > HFMAX || h > HFMAX, "GetHfield, bad size");
  hfw = w;
  hfh = h;
  for (int32_t x = 0; x < w; x++) {
    getmany(&hfat(x, 0), 4, h, f);
    // Heights from a file feed every later comparison and conversion.
    for (int32_t y = 0; y < h; y++)
      if (!std::isfinite(hfat(x, y))) hfat(x, y) = 0.0f;
  }
  dbgprintf("  GetHfield 1\n");
  allochf();
  dbgprintf("  GetHfield 2\n");
  UpdateTexArray();
  UpdateVertexArrays();
  dbgprintf("  GetHfield 3\n");
  // Follows allochf, which provides the array and zeroes it.
  getmany(hfcolors, 1, w * h * 4, f);
  shadevalid = 0;
}

// Writes beside the target and renames at the end, so a failed write leaves the existing map in
// place.
void SaveMap(const char *path) {
  char tmp[1100];
  snprintf(tmp, sizeof tmp, "%s.tmp", path);
  FILE *f = fopen(tmp, "wb");
  quitif(!f, "SaveMap: can't open file");
  PHf(f);
  int32_t bad = ferror(f);
  // Buffered bytes may fail to reach the disk only at the close, so its result counts as well.
  bad |= fclose(f);
  if (bad || rename(tmp, path) != 0) {
    remove(tmp);
    quit("SaveMap: can't open file");
  }
}

void LoadMap(const char *path) {
  FILE *f = fopen(path, "rb");
  quitif(!f, "LoadMap: can't open file");
  GetHfield(f);
  fclose(f);
}

int32_t heightimage(const char *path, float top) {
  int32_t n = hfw * hfh;
  uint8_t *buf = static_cast<uint8_t *>(rawalloc(std::max(n, 1) * 3));
  quitif(!buf, "sh: out of mem");
  for (int32_t y = 0; y < hfh; y++)
    for (int32_t x = 0; x < hfw; x++) {
      // With a top of 10, a height of 2.5 gives 63.75: whole is 63 and the fraction byte 0.75 *
      // 256 = 192. Heights above top are cut to it.
      float v = top > 0 ? std::min(hfat(x, y), top) * 255.0f / top : 0.0f;
      v = std::max(v, 0.0f);  // a byte holds no negative height
      float whole = std::trunc(v);
      // Flipped: the first stored row is the top one, cell row 0 the bottom.
      uint8_t *p = buf + 3 * ((hfh - 1 - y) * hfw + x);
      // The writer stores blue, green, red: the file gets whole, whole, fraction.
      p[2] = static_cast<uint8_t>(whole);
      p[1] = static_cast<uint8_t>(whole);
      p[0] = static_cast<uint8_t>((v - whole) * 256.0f);
    }
  int32_t ok = savetga24(buf, hfw, hfh, path);
  myfree(buf);
  return ok == 1 ? 1 : 0;
}

// The caller frees the returned block with myfree. The size is multiplied in 64 bits so that a
// huge picture cannot wrap around and pass the limit.
uint8_t *hfloadtga(const char *path, int32_t limit, const char *nomem, int32_t *w, int32_t *h) {
  uint8_t *data = static_cast<uint8_t *>(tryloadmalloc(path));
  if (!data) {
    dbgprintf("*** Warning: can't load %s\n", path);
    return nullptr;
  }
  int32_t len = loadsize, pos = 0, bottomup = 0;
  uint8_t *buf = nullptr;
  if (tgainfo(data, len, w, h, &pos, &bottomup) >= 0 && *w > 0 && *h > 0 &&
      static_cast<int64_t>(*w) * *h * 4 <= limit) {
    buf = static_cast<uint8_t *>(rawalloc(limit));
    quitif(!buf, nomem);
    if (tga2rgba32(data, len, buf, 0, w, h) < 0) {
      myfree(buf);
      buf = nullptr;
    }
  }
  if (!buf) dbgprintf("*** Warning: %s is no picture of at most %d bytes\n", path, limit);
  myfree(data);
  return buf;
}

// The old block is gone even when the picture fails to load; hfw and hfh then keep their values.
int32_t lhf(const char *path, float scale) {
  FHfM();
  int32_t w = 0, h = 0;
  uint8_t *buf = hfloadtga(path, 10890000, "lhf: out of mem", &w, &h);
  if (!buf) return 0;
  // Sides are rounded down to multiples of 16, so 250 becomes 240 and anything under 16 becomes 0.
  // Pixels are still found with the picture's own width w.
  hfw = std::min(w, static_cast<int32_t>(HFMAX)) & ~15;
  hfh = std::min(h, static_cast<int32_t>(HFMAX)) & ~15;
  dbgprintf("Creating Heightfield %d %d\n", hfw, hfh);
  allochf();
  // The pixel's bytes in file order: blue, green, red.
  for (int32_t y = 0; y < hfh; y++)
    for (int32_t x = 0; x < hfw; x++) {
      const uint8_t *p = buf + 4 * (y * w + x);
      float b0 = p[2], b1 = p[1], b2 = p[0];
      // Two bytes of 128 and a fraction of 0 at scale 10 give 256 * 10 / 512 = 5.
      hfat(x, y) = (b0 + b1) * scale / 512.0f + b2 * scale / 512.0f / 256.0f;
    }
  UpdateTexArray();
  UpdateVertexArrays();
  for (int32_t y = 0; y < hfh; y++)
    for (int32_t x = 0; x < hfw; x++) {
      uint8_t *c = hfcolors + 4 * (y * hfw + x);
      c[0] = buf[4 * (y * w + x) + 1];
      c[1] = c[2] = 0;
      c[3] = 255;
    }
  if (hfworld_hooks.deletepatches) hfworld_hooks.deletepatches();
  shadevalid = 0;
  myfree(buf);
  return 1;
}
