// The mark of the viewed province: a gold line along the inside of its
// borders and a light wash over it, found by a fill from its centre over the
// picture's own pixels and made once per province and picture.
#include "worldmap/screens/provmark.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/heap.h"
#include "foundation/strings.h"
#include "foundation/timers.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/settings.h"
#include "gfx/textures.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "worldmap/bigmap.h"
#include "worldmap/screens/mapview.h"

namespace {

// The fill stops at this distance from the centre: a province larger than
// that (or one the picture leaves open) is marked around its middle.
constexpr int32_t REACH = 200, LINE = 3;

struct markrec {
  int32_t lnr = -1;
  char pic[200] = {};
  uint32_t tex = 0;
  int32_t x0 = 0, y0 = 0, w = 0, h = 0, tw = 1, th = 1;
} mark;

int32_t pow2(int32_t v) {
  int32_t p = 1;
  while (p < v) p *= 2;
  return p;
}

void makemark(int32_t lnr) {
  if (mark.tex) {
    GLuint t = mark.tex;
    glDeleteTextures(1, &t);
    mark.tex = 0;
  }
  mark.lnr = lnr;
  mystrcpy(mark.pic, maptexname, sizeof mark.pic);
  mark.w = mark.h = 0;
  const uint8_t *border = mapbordermask();
  const int32_t cx = landgeo[lnr].x, cy = landgeo[lnr].y, pw = maptexw, ph = maptexh;
  if (!border || cx < 0 || cy < 0 || cx >= pw || cy >= ph) return;
  const int32_t bx = std::max(cx - REACH, 0), by = std::max(cy - REACH, 0);
  const int32_t bw = std::min(cx + REACH, pw - 1) - bx + 1, bh = std::min(cy + REACH, ph - 1) - by + 1;
  std::vector<uint8_t> in(static_cast<size_t>(bw) * bh, 0);
  std::vector<int32_t> todo = {(cy - by) * bw + (cx - bx)};
  in[todo[0]] = 1;
  int32_t lx = bw, ly = bh, hx = -1, hy = -1;
  while (!todo.empty()) {
    const int32_t i = todo.back();
    todo.pop_back();
    const int32_t x = i % bw, y = i / bw;
    lx = std::min(lx, x), hx = std::max(hx, x), ly = std::min(ly, y), hy = std::max(hy, y);
    const int32_t nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
    for (int32_t k = 0; k < 4; k++) {
      if (nx[k] < 0 || ny[k] < 0 || nx[k] >= bw || ny[k] >= bh) continue;
      const int32_t j = ny[k] * bw + nx[k];
      if (in[j]) continue;
      if (border[static_cast<size_t>(by + ny[k]) * pw + bx + nx[k]]) continue;
      in[j] = 1;
      todo.push_back(j);
    }
  }
  mark.x0 = bx + lx, mark.y0 = by + ly, mark.w = hx - lx + 1, mark.h = hy - ly + 1;
  mark.tw = pow2(mark.w), mark.th = pow2(mark.h);
  // The texture maker checks its block as one of the heap's.
  const size_t bytes = static_cast<size_t>(mark.tw) * mark.th * 4;
  uint8_t *rgba = static_cast<uint8_t *>(mymalloc(static_cast<int32_t>(bytes)));
  memset(rgba, 0, bytes);
  const auto inside = [&](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < bw && y < bh && in[y * bw + x]; };
  for (int32_t y = 0; y < mark.h; y++)
    for (int32_t x = 0; x < mark.w; x++) {
      const int32_t sx = lx + x, sy = ly + y;
      if (!inside(sx, sy)) continue;
      // The distance, up to the line's width, to the nearest pixel outside.
      int32_t d = LINE + 1;
      for (int32_t dy = -LINE; dy <= LINE && d > 1; dy++)
        for (int32_t dx = -LINE; dx <= LINE; dx++)
          if (!inside(sx + dx, sy + dy)) d = std::min(d, std::max(std::abs(dx), std::abs(dy)));
      uint8_t *p = &rgba[(static_cast<size_t>(y) * mark.tw + x) * 4];
      if (d <= LINE) p[0] = 255, p[1] = 214, p[2] = 64, p[3] = static_cast<uint8_t>(d == 1 ? 255 : 200);
      else p[0] = 255, p[1] = 250, p[2] = 220, p[3] = 46;
    }
  mark.tex = rgba2t(mark.tw, mark.th, rgba, 1, 0);
  myfree(rgba);
}

}  // namespace

void markprovince(int32_t lnr) {
  if (textonly || lnr < 1 || lnr > landcount || lnr >= MAXLANDS) return;
  // The textures are made with the frame's map: the mark follows their picture.
  if (bigmap.name[0]) CreateMapTextures("", bigmap.name);
  if (!mapbordermask()) return;
  if (mark.lnr != lnr || strcmp(mark.pic, maptexname) != 0 || !mark.tex) makemark(lnr);
  if (!mark.tex || mark.w <= 0) return;
  syncmapscreen();
  const float z = mapzoom;
  const float left = (mark.x0 - mapcamx) * z + mapscreenw / 2.0f;
  const float bottom = mapviewy + mapviewh / 2.0f - (mark.y0 + mark.h - mapcamy) * z;
  const float w = mark.w * z, h = mark.h * z;
  const float pw = bigmap.w * z, ph = bigmap.h * z;
  const int32_t kx = gameinfo.wrapmap & 1 ? 1 : 0, ky = gameinfo.wrapmap & 2 ? 1 : 0;
  // A slow glow, never so faint that the mark is lost.
  const float glow = 0.8f + 0.2f * std::sin(static_cast<float>(timems() % 2000) * 0.0031416f);
  const float umax = static_cast<float>(mark.w) / mark.tw, vmax = static_cast<float>(mark.h) / mark.th;
  for (int32_t k = -kx; k <= kx; k++)
    for (int32_t m = -ky; m <= ky; m++) {
      const float x = left + k * pw, y = bottom - m * ph;
      if (x + w < 0 || x > mapscreenw || y + h < 0 || y > mapscreenh) continue;
      const int32_t i = guitexrect(0, mark.tex, x, y, w, h, 0, vmax, umax, 0);
      if (i >= 0) guiareas[i].alpha = guiareas[i].alpha0 = guiareas[i].alpha1 = glow;
    }
}

int32_t markedprovince(float *x, float *y, float *w, float *h) {
  if (mark.lnr < 0 || mark.w <= 0) return -1;
  *x = static_cast<float>(mark.x0), *y = static_cast<float>(mark.y0);
  *w = static_cast<float>(mark.w), *h = static_cast<float>(mark.h);
  return mark.lnr;
}
