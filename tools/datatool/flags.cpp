// The flag sheet: the package's flag on its pole made large, split into the
// base (the pole, and the cloth's folds in grey), the layer that takes a
// nation's primary colour (the cloth but its lower third), the layer of the
// secondary colour (that third) and the emblems, a shape of its own for
// each nation below 100. The frames of the nations themselves are composed
// by the program from these.
#include <cmath>
#include <cstdlib>

#include "tools/datatool/datatool.h"

namespace {

enum { SIDE = 64 };

// The cloth of the package's flags is in shades of pure green (the key its
// own program tints); anything else is the pole.
bool cloth(const uint8_t *p) { return p[3] > 0 && p[1] > 0 && p[0] < 8 && p[2] < 8; }

struct flagart {
  bool ok = false;
  dtpic pic{SIDE, SIDE};
  int32_t top = 0, bottom = 0;  // the cloth's rows
  int32_t left = 0, right = 0;  // and columns
};

// The flag picture scaled up to fill the frame, its pixels sampled between
// their neighbours.
const flagart &art() {
  static flagart f;
  static bool done = false;
  if (done) return f;
  done = true;
  dtpic src(1, 1);
  // The sheet cannot do without it: the build stops, the reader said why.
  if (!dt_readpng(dt_art("images/flags/flag-1.png"), src)) exit(1);
  // The window: the rows of the cloth, the columns of the cloth and the
  // pole beside it, widened to the frame; the pole runs on below.
  int32_t x0 = src.w, y0 = src.h, x1 = -1, y1 = -1;
  for (int32_t y = 0; y < src.h; y++)
    for (int32_t x = 0; x < src.w; x++)
      if (cloth(&src.rgba[((size_t)y * src.w + x) * 4])) {
        if (y < y0) y0 = y;
        if (y > y1) y1 = y;
      }
  for (int32_t y = y0; y <= y1; y++)
    for (int32_t x = 0; x < src.w; x++)
      if (src.rgba[((size_t)y * src.w + x) * 4 + 3] > 0) {
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
      }
  if (x1 < x0) return f;
  const float scale = (float)(SIDE - 4) / (x1 - x0 + 1);
  f.top = SIDE, f.left = SIDE;
  for (int32_t y = 0; y < SIDE; y++)
    for (int32_t x = 0; x < SIDE; x++) {
      const float sx = x0 + (x - 2) / scale, sy = y0 + (y - 3) / scale;
      const int32_t ix = (int32_t)floorf(sx), iy = (int32_t)floorf(sy);
      if (ix < 0 || iy < 0 || ix >= src.w || iy >= src.h) continue;
      const uint8_t *p = &src.rgba[((size_t)iy * src.w + ix) * 4];
      if (p[3] < 100) continue;
      const uint32_t rgb = (uint32_t)p[0] << 16 | p[1] << 8 | p[2];
      f.pic.dot(x, y, rgb, 255);
      if (cloth(p)) {
        if (y < f.top) f.top = y;
        if (y > f.bottom) f.bottom = y;
        if (x < f.left) f.left = x;
        if (x > f.right) f.right = x;
      }
    }
  f.ok = f.bottom > f.top;
  return f;
}

// The brightness of a cloth pixel as a grey, its lightest shades white.
uint32_t shade(const uint8_t *p) {
  int32_t v = p[1] * 255 / 200;
  if (v > 255) v = 255;
  return (uint32_t)v * 0x010101;
}

dtpic layer(int32_t which) {
  const flagart &f = art();
  dtpic out(SIDE, SIDE);
  const int32_t split = f.top + (f.bottom - f.top) * 2 / 3;
  for (int32_t y = 0; y < SIDE; y++)
    for (int32_t x = 0; x < SIDE; x++) {
      const uint8_t *p = &f.pic.rgba[((size_t)y * SIDE + x) * 4];
      if (!p[3]) continue;
      const bool c = cloth(p);
      if (which == 0) out.dot(x, y, c ? (shade(p) >> 1 & 0x7f7f7f) : ((uint32_t)p[0] << 16 | p[1] << 8 | p[2]));
      else if (c && (which == 1) == (y < split)) out.dot(x, y, shade(p));
    }
  return out;
}

// Emblem k: one of twelve shapes in white, black or gold, in one of three
// sizes, so that no two nations below 100 share one.
dtpic emblem(int32_t k) {
  const flagart &f = art();
  dtpic e(SIDE, SIDE);
  const float cx = (f.left + f.right) / 2.0f, cy = f.top + (f.bottom - f.top) / 3.0f;
  const float r = ((f.bottom - f.top) / 4.0f) * (0.7f + 0.2f * (k / 36 % 3));
  static const uint32_t colours[3] = {0xf4f4f0, 0x181818, 0xe8c040};
  const uint32_t c = colours[k / 12 % 3];
  switch (k % 12) {
    case 0: e.disc(cx, cy, r, c); break;
    case 1: e.ring(cx, cy, r, r / 3, c); break;
    case 2:
      e.rect((int32_t)(cx - r), (int32_t)(cy - r / 4), (int32_t)(2 * r), (int32_t)(r / 2) + 1, c);
      e.rect((int32_t)(cx - r / 4), (int32_t)(cy - r), (int32_t)(r / 2) + 1, (int32_t)(2 * r), c);
      break;
    case 3:
      e.line(cx - r, cy - r, cx + r, cy + r, r / 2, c);
      e.line(cx + r, cy - r, cx - r, cy + r, r / 2, c);
      break;
    case 4:
      e.tri(cx, cy - r, cx + r, cy, cx, cy + r, c);
      e.tri(cx, cy - r, cx - r, cy, cx, cy + r, c);
      break;
    case 5: e.tri(cx, cy - r, cx + r, cy + r, cx - r, cy + r, c); break;
    case 6:  // a star
      for (int32_t i = 0; i < 5; i++) {
        const float a = -1.5708f + i * 1.2566f;
        e.tri(cx + r * cosf(a), cy + r * sinf(a), cx + r * 0.4f * cosf(a + 2.1991f), cy + r * 0.4f * sinf(a + 2.1991f),
              cx + r * 0.4f * cosf(a - 2.1991f), cy + r * 0.4f * sinf(a - 2.1991f), c);
        e.disc(cx, cy, r * 0.42f, c);
      }
      break;
    case 7: {  // a crescent: a disc with a bite out of it
      dtpic m(SIDE, SIDE);
      m.disc(cx + r * 0.45f, cy - r * 0.1f, r * 0.8f, 0xffffff);
      for (int32_t y = 0; y < SIDE; y++)
        for (int32_t x = 0; x < SIDE; x++) {
          const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
          if (dx * dx + dy * dy <= r * r && !m.rgba[((size_t)y * SIDE + x) * 4 + 3]) e.dot(x, y, c);
        }
      break;
    }
    case 8: e.tri(cx - r, cy - r, cx, cy + r * 0.2f, cx + r, cy - r, c), e.tri(cx - r, cy, cx, cy + r, cx + r, cy, c); break;
    case 9:
      e.rect((int32_t)(cx - r), (int32_t)(cy - r), (int32_t)(r * 0.7f), (int32_t)(2 * r), c);
      e.rect((int32_t)(cx + r * 0.3f), (int32_t)(cy - r), (int32_t)(r * 0.7f), (int32_t)(2 * r), c);
      break;
    case 10: e.rect((int32_t)(cx - r * 0.75f), (int32_t)(cy - r * 0.75f), (int32_t)(r * 1.5f), (int32_t)(r * 1.5f), c); break;
    default:  // a sun
      e.disc(cx, cy, r * 0.55f, c);
      for (int32_t i = 0; i < 8; i++) {
        const float a = i * 0.7854f;
        e.line(cx + r * 0.6f * cosf(a), cy + r * 0.6f * sinf(a), cx + r * cosf(a), cy + r * sinf(a), r / 5 + 1, c);
      }
  }
  return e;
}

}  // namespace

// Frames 0..200 the neutral flag and those of nations 0..4 as stored (the
// program writes the others from 201..203 and the emblems).
dtpic dt_flag(int32_t nr) {
  static const uint32_t stored[6][2] = {{0xa0a0a0, 0x606060}, {0x909090, 0xe0e0e0}, {0x303030, 0xc02020},
                                        {0x602080, 0x202020}, {0x206040, 0xc0c040}, {0x803010, 0xe0a040}};
  if (nr == 201) return layer(0);
  if (nr == 202) return layer(1);
  if (nr == 203) return layer(2);
  if (nr >= 205) return emblem(nr - 200);
  // A flag in two colours: the base with the layers tinted.
  const uint32_t *c = stored[nr <= 5 ? nr : 0];
  dtpic p = layer(0);
  for (int32_t l = 1; l <= 2; l++) {
    const dtpic t = layer(l);
    for (int32_t y = 0; y < SIDE; y++)
      for (int32_t x = 0; x < SIDE; x++) {
        const uint8_t *s = &t.rgba[((size_t)y * SIDE + x) * 4];
        if (!s[3]) continue;
        const uint32_t col = c[l - 1];
        const uint32_t r = (col >> 16 & 255) * s[0] / 255, g = (col >> 8 & 255) * s[0] / 255, b = (col & 255) * s[0] / 255;
        p.dot(x, y, r << 16 | g << 8 | b);
      }
  }
  return p;
}
