/*
 * Draws the ground in square patches, each kept as a ready-made list per level of detail.
 * drawpatches chooses the level by distance, and where the slot is empty it opens a list, has DHFP
 * cover the patch with quads and closes it again. Changed cells only drop the lists around them,
 * and the next draw rebuilds what it needs. flattenworld evens out nearly flat blocks of the
 * heightfield, which lets DHFP use larger quads.
 */
#include "battleview/worldpatches.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "battleview/heightfield.h"
#include "foundation/fatal.h"

uint32_t patchlists[PATCHSIDE * PATCHSIDE * PATCHLEVELS];
// While this is 0 the table holds no lists; drawpatches clears the table and sets it.
int32_t patchlistsvalid = 0;
float worldrange = 600, worldlod1 = 300, worldlod2 = 250, worldlod3 = 175, worldlod4 = 100;
patchlisthooks patchlist_hooks = {nullptr, nullptr, nullptr, nullptr, nullptr};

// The levels of a patch lie side by side, and the shift makes rows of 64 patches: patch (2, 3)
// starts at 131 * PATCHLEVELS.
static uint32_t *patchat(int32_t px, int32_t pz) { return patchlists + ((px << 6) + pz) * PATCHLEVELS; }

void freepatch(int32_t px, int32_t pz) {
  // The range test lets dirtycell ask for neighbours beyond the table's edge.
  if (!patchlistsvalid || px < 0 || pz < 0 || px >= PATCHSIDE || pz >= PATCHSIDE) return;
  uint32_t *p = patchat(px, pz);
  for (int32_t l = 0; l < PATCHLEVELS; l++) {
    if (p[l] && patchlist_hooks.drop) patchlist_hooks.drop(p[l]);
    p[l] = 0;
  }
}

void dirtycell(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= HFMAX || y >= HFMAX) return;
  const int32_t px = x / PATCHCELLS, pz = y / PATCHCELLS;
  // The neighbours go too, because corners on a shared edge average colours from both sides of it.
  for (int32_t i = px - 1; i <= px + 1; i++)
    for (int32_t j = pz - 1; j <= pz + 1; j++) freepatch(i, j);
}

void dirtyregion(int32_t x0, int32_t y0, int32_t w, int32_t h) {
  // Steps of a whole patch may pass over the last one, but the ring of neighbours in dirtycell
  // covers it: from 10 with a width of 10 only cell 10 is visited, and patch 1 with cells 16 to 19
  // is dropped as its neighbour.
  for (int32_t x = x0; x < x0 + w && x < HFMAX; x += PATCHCELLS)
    for (int32_t y = y0; y < y0 + h && y < HFMAX; y += PATCHCELLS) dirtycell(x, y);
}

void freeworldlists() {
  if (patchlistsvalid && patchlist_hooks.drop)
    for (uint32_t &l : patchlists)
      if (l) patchlist_hooks.drop(l);
  memset(patchlists, 0, sizeof patchlists);
  patchlistsvalid = 0;
}

// Higher levels are nearer and finer. At the initial distances a d of 200 gives level 2, whose
// smallest quad in drawpatches is 4 cells wide.
int32_t patchlevel(float d) {
  if (d > worldlod1) return 0;
  if (d > worldlod2) return 1;
  if (d > worldlod3) return 2;
  if (d > worldlod4) return 3;
  return 4;
}

void drawpatches(float camx, float camz, int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
  if (!patchlistsvalid) {
    memset(patchlists, 0, sizeof patchlists);
    patchlistsvalid = 1;
  }
  const float r = worldrange;
  int32_t xs = static_cast<int32_t>(std::max(static_cast<float>(x0), camx - r));
  int32_t xe = static_cast<int32_t>(std::min(static_cast<float>(x1), camx + r));
  int32_t zs = static_cast<int32_t>(std::max(static_cast<float>(z0), camz - r));
  int32_t ze = static_cast<int32_t>(std::min(static_cast<float>(z1), camz + r));
  // Only patches of the field have a slot in the table and cells to draw.
  xs = std::max(xs, 0) & ~15;
  // Rounds down to the start of a patch, 37 to 32, so that x and z step along patch borders.
  zs = std::max(zs, 0) & ~15;
  xe = std::min(xe, std::min(hfw, static_cast<int32_t>(HFMAX)));
  ze = std::min(ze, std::min(hfh, static_cast<int32_t>(HFMAX)));
  static const int32_t smallest[PATCHLEVELS] = {16, 8, 4, 2, 1};
  for (int32_t z = zs; z < ze; z += PATCHCELLS)
    for (int32_t x = xs; x < xe; x += PATCHCELLS) {
      // The distance is the sum of both axes, measured to the patch's centre.
      const float d = std::fabs(camx - (x + 8)) + std::fabs(camz - (z + 8));
      if (d >= r) continue;
      const int32_t level = patchlevel(d);
      uint32_t &list = patchat(x / PATCHCELLS, z / PATCHCELLS)[level];
      // An empty slot is filled on first need. If open returns 0, the slot stays empty and the
      // next draw tries again.
      if (!list && patchlist_hooks.open) {
        list = patchlist_hooks.open();
        DHFP(x + PATCHCELLS, x, z, smallest[level]);
        if (patchlist_hooks.close) patchlist_hooks.close();
      }
      if (list && patchlist_hooks.call) patchlist_hooks.call(list);
    }
}

// A quad's corner: the normal of a corner on the field's far edge is its
// nearest stored one.
static void corner(int32_t x, int32_t z, int32_t s, float sink) {
  groundvertex v;
  // avgcolor leaves its outputs alone when there are no colours, so the corner is black then.
  v.r = v.g = v.b = 0;
  avgcolor(x, z, s, &v.r, &v.g, &v.b);
  // The texture repeats every 8 cells: x 8 gives 1.0.
  v.s = 0.125f * static_cast<float>(x);
  v.t = 0.125f * static_cast<float>(z);
  const int32_t nx = std::clamp(x, 0, std::max(hfw - 1, 0)), nz = std::clamp(z, 0, std::max(hfh - 1, 0));
  static const float up[3] = {0, 1, 0};
  v.n = hfnormals ? hfnormals + 3 * (nz * hfw + nx) : up;
  v.x = static_cast<float>(x);
  v.y = hfcell(x, z) + sink;
  v.z = static_cast<float>(z);
  patchlist_hooks.vertex(v);
}

// Covers the patch with the largest squares that are flat and even enough, halving the size down
// to b. A patch of 16 with b 4 tries 16, 8 and 4; covered keeps a smaller square from being laid
// over a larger one.
void DHFP(int32_t x1, int32_t x0, int32_t z0, int32_t b) {
  const int32_t n = x1 - x0;
  quitif(n > PATCHCELLS, "DHFP too large");
  if (n < 1 || b < 1) return;
  bool covered[PATCHCELLS][PATCHCELLS] = {};
  // Coarser patches lie lower: 0.1 for b 2, 0.8 for b 16, nothing for b 1.
  const float sink = b > 1 ? -0.05f * static_cast<float>(b) : 0.0f;
  for (int32_t s = n; s >= b && s > 0; s /= 2)
    for (int32_t j = 0; j < n; j += s)
      for (int32_t i = 0; i < n; i += s) {
        if (covered[i][j]) continue;
        float dev = 0;
        if (s > b) {
          dev = hfblockdev(x0 + i, z0 + j, s, b);
          // A level square whose colours differ by more than 7 is split, as one quad would smear
          // them.
          if (dev < 0.001f && static_cast<int32_t>(MaxColDev(x0 + i, z0 + j, s)) > 7) continue;
        }
        // At the smallest size dev is still 0, so the square is accepted and no hole remains.
        if (!(dev < static_cast<float>(b) * 0.001f)) continue;
        if (patchlist_hooks.vertex) {
          const int32_t x = x0 + i, z = z0 + j;
          corner(x, z, s, sink);
          corner(x, z + s, s, sink);
          corner(x + s, z + s, s, sink);
          corner(x + s, z, s, sink);
        }
        for (int32_t a = i; a < i + s && a < n; a++)
          for (int32_t c = j; c < j + s && c < n; c++) covered[a][c] = true;
      }
}

// The largest distance of a sampled height from the samples' mean. Both edges count: s 16 with
// step 8 takes 3 x 3 points. Without a sample on the field the result is 0.
float hfblockdev(int32_t x, int32_t y, int32_t s, int32_t step) {
  if (step < 1) step = 1;
  x = std::max(x, 0);
  y = std::max(y, 0);
  const int32_t xe = std::min(x + s, hfw - 1), ye = std::min(y + s, hfh - 1);
  double sum = 0;
  int32_t count = 0;
  for (int32_t i = x; i <= xe; i += step)
    for (int32_t j = y; j <= ye; j += step) {
      sum += hfat(i, j);
      count++;
    }
  if (!count) return 0;
  const float m = static_cast<float>(sum / count);
  float dev = 0;
  for (int32_t i = x; i <= xe; i += step)
    for (int32_t j = y; j <= ye; j += step) dev = std::max(dev, std::fabs(m - hfat(i, j)));
  return dev;
}

// The widest spread of one colour channel, edges included: red from 90 to 100 and green from 40 to
// 60 give 20.
float MaxColDev(int32_t x, int32_t y, int32_t s) {
  quitif(!hfcolors, "MaxColDev: color array not inititated");
  int32_t lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  bool any = false;
  for (int32_t i = std::max(x, 0); i <= x + s && i < hfw; i++)
    for (int32_t j = std::max(y, 0); j <= y + s && j < hfh; j++) {
      const uint8_t *c = hfcolors + 4 * (j * hfw + i);
      for (int32_t k = 0; k < 3; k++) {
        lo[k] = std::min(lo[k], static_cast<int32_t>(c[k]));
        hi[k] = std::max(hi[k], static_cast<int32_t>(c[k]));
      }
      any = true;
    }
  if (!any) return 0;
  return static_cast<float>(std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}));
}

void avgcolor(int32_t x, int32_t y, int32_t s, int32_t *r, int32_t *g, int32_t *b) {
  if (!hfcolors) return;
  int32_t sum[3] = {0, 0, 0}, count = 0;
  // The window is s cells wide around the corner: s 4 takes x - 2 to x + 1, and s 1 the cell
  // alone. Quads of one size that meet at a corner therefore get the same colour there.
  for (int32_t i = std::max(x - s / 2, 0); i <= x + (s + 1) / 2 - 1 && i < hfw; i++)
    for (int32_t j = std::max(y - s / 2, 0); j <= y + (s + 1) / 2 - 1 && j < hfh; j++) {
      const uint8_t *c = hfcolors + 4 * (j * hfw + i);
      for (int32_t k = 0; k < 3; k++) sum[k] += c[k];
      count++;
    }
  if (!count) return;
  *r = sum[0] / count;
  *g = sum[1] / count;
  *b = sum[2] / count;
}

// The edge midpoints and the centre take the bilinear blend of the corners.
static void flattenblock(int32_t x, int32_t z, int32_t s) {
  const float fs = static_cast<float>(s);
  // The corners keep their heights and are read before anything is written.
  const float c00 = hfheight(static_cast<float>(x), static_cast<float>(z));
  const float c10 = hfheight(static_cast<float>(x + s), static_cast<float>(z));
  const float c11 = hfheight(static_cast<float>(x + s), static_cast<float>(z + s));
  const float c01 = hfheight(static_cast<float>(x), static_cast<float>(z + s));
  const int32_t h = s / 2;
  for (int32_t i = 0; i <= s; i += h)
    for (int32_t j = 0; j <= s; j += h) {
      if ((i == 0 || i == s) && (j == 0 || j == s)) continue;
      const float u = static_cast<float>(i) / fs, t = static_cast<float>(j) / fs;
      // An edge midpoint between corners of 1 and 2 becomes 1.5; the centre becomes the mean of
      // all four corners.
      sethf(x + i, z + j, c00 * (1 - u) * (1 - t) + c10 * u * (1 - t) + c11 * u * t + c01 * (1 - u) * t);
    }
}

// Works from large blocks to small, halving the tolerance with the size. The loops stop short of
// the far edge so that x + s and z + s are still on the field: with hfw 65 the last block of 16
// starts at 48.
void flattenworld() {
  static const struct {
    int32_t s;
    float tol;
  } passes[] = {{16, 0.25f}, {8, 0.125f}, {4, 0.0625f}, {2, 0.03125f}};
  int32_t points = 0, flattened = 0;
  for (const auto &p : passes)
    for (int32_t z = 0; z < hfh - p.s; z += p.s)
      for (int32_t x = 0; x < hfw - p.s; x += p.s) {
        // A step of half the block samples the same nine points that flattenblock uses.
        if (!(hfblockdev(x, z, p.s, p.s / 2) < p.tol)) continue;
        points++;
        if (static_cast<int32_t>(MaxColDev(x, z, p.s)) < 16) {
          flattenblock(x, z, p.s);
          flattened++;
        }
      }
  dbgprintf("OptimizeWorld, %d points (%d rejected due to color)\n", flattened, points - flattened);
}
