// The unit pictures: every monster type's standing and attack frame from the
// installed art package, the magenta team colour replaced by the type's
// colour, cut to the figure and scaled to the type's size.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gamedata/unitart.h"
#include "tools/datatool/datatool.h"

bool dt_teamcolour(const uint8_t *p) {
  const int32_t r = p[0], g = p[1], b = p[2];
  // The package's team colour runs from dark wine to pale pink: blue at a
  // third to four fifths of red, no green but in the palest shades, where
  // it still stays well below blue.
  if (p[3] == 0 || r < 50 || b * 10 < r * 3 || b * 10 > r * 8) return false;
  return g * 20 <= r || (r >= 230 && g + 25 <= b);
}

void dt_recolour(dtpic &pic, uint32_t tc) {
  const float c[3] = {(float)(tc >> 16 & 255), (float)(tc >> 8 & 255), (float)(tc & 255)};
  for (size_t i = 0; i + 3 < pic.rgba.size(); i += 4) {
    uint8_t *p = &pic.rgba[i];
    if (!dt_teamcolour(p)) continue;
    // Brightness from red, the pale highlights from green.
    const float lum = std::min(1.2f, p[0] / 236.0f), white = std::min(1.0f, p[1] / (0.63f * p[0]));
    for (int32_t k = 0; k < 3; k++) {
      const float v = (c[k] * (1 - 0.6f * white) + 255 * 0.6f * white) * lum;
      p[k] = (uint8_t)std::clamp((int32_t)std::lround(v), 0, 255);
    }
  }
}

namespace {

enum { UNITMINHEIGHT = 80 };  // pixels of the standing figure at the least

struct box {
  int32_t x0, y0, x1, y1;  // x1, y1 past the end
};

// The figure's box in both frames: rows from the top to the feet, columns
// as far on both sides of the middle as the widest reach, so that a
// mirrored figure stands on the same spot.
box figurebox(const dtpic &a, const dtpic &b) {
  int32_t top = 1 << 30, bottom = -1, reach = 0;
  for (const dtpic *p : {&a, &b})
    for (int32_t y = 0; y < p->h; y++)
      for (int32_t x = 0; x < p->w; x++) {
        if (p->rgba[((size_t)y * p->w + x) * 4 + 3] < 128) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        reach = std::max(reach, std::abs(2 * x + 1 - p->w));
      }
  if (bottom < 0) return {0, 0, a.w, a.h};
  const int32_t half = (reach + 1) / 2;
  return {a.w / 2 - half, top, a.w / 2 + half + (a.w & 1), bottom + 1};
}

// The part bx of p (the same place in a frame of another size: centred,
// standing on the same bottom row) scaled to w x h by averaging the source
// pixels each target pixel covers, weighted by their cover.
dtpic scaled(const dtpic &p, box bx, int32_t w, int32_t h, int32_t refw, int32_t refh) {
  const int32_t dx = (p.w - refw) / 2, dy = p.h - refh;
  bx = {bx.x0 + dx, bx.y0 + dy, bx.x1 + dx, bx.y1 + dy};
  dtpic out(w, h);
  const float sx = (float)(bx.x1 - bx.x0) / w, sy = (float)(bx.y1 - bx.y0) / h;
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) {
      const float fx0 = bx.x0 + x * sx, fx1 = fx0 + sx, fy0 = bx.y0 + y * sy, fy1 = fy0 + sy;
      double acc[4] = {0, 0, 0, 0}, area = 0;
      for (int32_t v = (int32_t)std::floor(fy0); v < (int32_t)std::ceil(fy1); v++)
        for (int32_t u = (int32_t)std::floor(fx0); u < (int32_t)std::ceil(fx1); u++) {
          const float cw = std::min(fx1, u + 1.0f) - std::max(fx0, (float)u);
          const float ch = std::min(fy1, v + 1.0f) - std::max(fy0, (float)v);
          if (cw <= 0 || ch <= 0) continue;
          area += cw * ch;
          if (u < 0 || v < 0 || u >= p.w || v >= p.h) continue;
          const uint8_t *s = &p.rgba[((size_t)v * p.w + u) * 4];
          const double a = cw * ch * s[3] / 255.0;
          for (int32_t k = 0; k < 3; k++) acc[k] += a * s[k];
          acc[3] += a;
        }
      if (area <= 0 || acc[3] <= 0) continue;
      uint8_t *o = &out.rgba[((size_t)y * w + x) * 4];
      for (int32_t k = 0; k < 3; k++) o[k] = (uint8_t)std::lround(acc[k] / acc[3]);
      o[3] = (uint8_t)std::lround(255 * acc[3] / area);
    }
  return out;
}

// The sheet keeps no partial transparency: a pixel is the colour or nothing.
// Black would read as transparent and pure magenta as shadow, so both move
// by one step.
void sheetready(dtpic &p) {
  for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
    uint8_t *q = &p.rgba[i];
    if (q[3] < 128) {
      q[0] = q[1] = q[2] = q[3] = 0;
      continue;
    }
    q[3] = 255;
    if (q[0] < 8 && q[1] < 4 && q[2] < 8) q[2] = 8;
    if (q[0] >= 248 && q[1] < 4 && q[2] >= 248) q[2] = 240;
  }
}

}  // namespace

bool dt_unitframes(int32_t mnr, dtpic &stand, dtpic &attack) {
  const unitartrow &r = unitart[mnr];
  dtpic s(1, 1), a(1, 1);
  if (!dt_readpng(dt_art(std::string("images/units/") + r.pic), s)) return false;
  if (r.attack && r.attack[0]) {
    if (!dt_readpng(dt_art(std::string("images/units/") + r.attack), a)) return false;
  } else {
    a = s;
  }
  dt_recolour(s, r.tc);
  dt_recolour(a, r.tc);
  // The attack frame's box is read in the standing frame's coordinates.
  dtpic ac(s.w, s.h);
  const int32_t dx = (a.w - s.w) / 2, dy = a.h - s.h;
  for (int32_t y = 0; y < s.h; y++)
    for (int32_t x = 0; x < s.w; x++)
      if (x + dx >= 0 && x + dx < a.w && y + dy >= 0 && y + dy < a.h)
        for (int32_t k = 0; k < 4; k++)
          ac.rgba[((size_t)y * s.w + x) * 4 + k] = a.rgba[((size_t)(y + dy) * a.w + x + dx) * 4 + k];
  const box bx = figurebox(s, ac);
  float f = std::max(1, (int32_t)r.scale) / 100.0f;
  const int32_t bw = bx.x1 - bx.x0, bh = bx.y1 - bx.y0;
  // Small pictures grow to the height that stays in sight on the battle
  // view's first camera.
  f = std::max(f, (float)UNITMINHEIGHT / bh);
  // A sheet entry is at most 256 pixels a side.
  f = std::min({f, 256.0f / bw, 256.0f / bh});
  const int32_t w = std::max(1, (int32_t)std::lround(bw * f)), h = std::max(1, (int32_t)std::lround(bh * f));
  stand = scaled(s, bx, w, h, s.w, s.h);
  attack = scaled(a, bx, w, h, s.w, s.h);
  sheetready(stand);
  sheetready(attack);
  return true;
}

bool dt_unitart(std::vector<sheetentry> &entries) {
  for (int32_t m = 0; m < UNITARTROWS && unitart[m].scale != -1; m++) {
    const int32_t slot = unitartslot(m);
    if (slot < 0) continue;
    if ((int32_t)entries.size() != slot) {
      fprintf(stderr, "datatool: the unit picture of type %d lands on entry %zu, not %d\n", m, entries.size(), slot);
      return false;
    }
    dtpic s(1, 1), a(1, 1);
    if (!dt_unitframes(m, s, a)) {
      fprintf(stderr, "datatool: the picture of monster type %d is missing: tools/deps.sh installs the art package\n", m);
      return false;
    }
    entries.push_back(dt_entry(s, true));
    entries.push_back(dt_entry(a, true));
  }
  return true;
}
