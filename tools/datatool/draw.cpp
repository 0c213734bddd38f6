// Writing files and drawing the simple shapes every picture is made of.
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "tools/datatool/datatool.h"

// Puts finished bytes on disk and rasterises pictures in memory, then turns them into sheet
// entries. Each shape ends in dot, which clips and blends, so shapes may overhang the picture and
// later ones cover earlier ones. The bytes go to a temporary name first and take the final name
// after a clean close, so a failed write never leaves a half-written file under that name.
bool dt_write(const std::string &dir, const std::string &name, const std::vector<uint8_t> &bytes) {
  const std::string path = dir + "/" + name, tmp = path + ".tmp";
  FILE *f = fopen(tmp.c_str(), "wb");
  if (!f) {
    fprintf(stderr, "datatool: cannot write %s\n", tmp.c_str());
    return false;
  }
  const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only at fclose, so its result counts too; it stands first so
  // that the file is closed even after a short write.
  if (fclose(f) != 0 || !ok || rename(tmp.c_str(), path.c_str()) != 0) {
    fprintf(stderr, "datatool: cannot write %s\n", path.c_str());
    remove(tmp.c_str());
    return false;
  }
  return true;
}

dtpic::dtpic(int32_t width, int32_t height) : w(width), h(height), rgba((size_t)width * height * 4, 0) {}

void dtpic::dot(int32_t x, int32_t y, uint32_t rgb, int32_t a) {
  if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
  uint8_t *p = &rgba[((size_t)y * w + x) * 4];
  const int32_t c[3] = {(int32_t)(rgb >> 16 & 255), (int32_t)(rgb >> 8 & 255), (int32_t)(rgb & 255)};
  // An untouched pixel takes the colour unmixed, or its black would darken the edges of
  // translucent shapes.
  if (a >= 255 || p[3] == 0) {
    for (int32_t i = 0; i < 3; i++) p[i] = (uint8_t)c[i];
    p[3] = (uint8_t)(a > 255 ? 255 : a);
    return;
  }
  // Channel 200 at a = 128 over an opaque 100 gives (25600 + 12700) / 255 = 150, and the alpha
  // stays 255.
  for (int32_t i = 0; i < 3; i++) p[i] = (uint8_t)((c[i] * a + p[i] * (255 - a)) / 255);
  p[3] = (uint8_t)(a + p[3] * (255 - a) / 255);
}

void dtpic::fill(uint32_t rgb, int32_t a) { rect(0, 0, w, h, rgb, a); }

void dtpic::rect(int32_t x, int32_t y, int32_t rw, int32_t rh, uint32_t rgb, int32_t a) {
  for (int32_t yy = y; yy < y + rh; yy++)
    for (int32_t xx = x; xx < x + rw; xx++) dot(xx, yy, rgb, a);
}

// Pixel centres inside the shape, tested by a function of the centre.
template <class F> static void shape(dtpic &p, F inside, uint32_t rgb, int32_t a) {
  for (int32_t y = 0; y < p.h; y++)
    for (int32_t x = 0; x < p.w; x++)
      if (inside(x + 0.5f, y + 0.5f)) p.dot(x, y, rgb, a);
}

void dtpic::disc(float cx, float cy, float r, uint32_t rgb, int32_t a) {
  shape(*this, [&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, rgb, a);
}

void dtpic::ring(float cx, float cy, float r, float thick, uint32_t rgb, int32_t a) {
  shape(*this, [&](float x, float y) {
    const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    return d <= r && d >= r - thick;
  }, rgb, a);
}

void dtpic::line(float x0, float y0, float x1, float y1, float thick, uint32_t rgb, int32_t a) {
  const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  shape(*this, [&](float x, float y) {
    float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
    // Clamping to the segment rounds the ends; a line of no length becomes a disc of diameter
    // thick.
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const float ex = x0 + t * dx - x, ey = y0 + t * dy - y;
    return ex * ex + ey * ey <= thick * thick * 0.25f;
  }, rgb, a);
}

void dtpic::tri(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t rgb, int32_t a) {
  shape(*this, [&](float x, float y) {
    const float d0 = (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
    const float d1 = (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
    const float d2 = (x0 - x2) * (y - y2) - (y0 - y2) * (x - x2);
    // Accepting either sign lets the corners come in either turning order; pixels on an edge count
    // as inside.
    return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
  }, rgb, a);
}

sheetentry dt_entry(const dtpic &p, bool packed, int32_t flags) {
  sheetentry e;
  // Sizes are kept in eight bits, so 256 is stored as 0.
  e.w = p.w & 255;
  e.h = p.h & 255;
  e.flags = flags;
  std::vector<uint16_t> px((size_t)p.w * p.h);
  for (size_t i = 0; i < px.size(); i++) {
    const uint8_t *c = &p.rgba[i * 4];
    // Half-transparent pixels become the shadow colour, the rest solid.
    if (c[3] == 0) px[i] = 0;
    else if (c[3] < 160 && c[0] < 40 && c[1] < 40 && c[2] < 40) px[i] = 0xf81f;
    else px[i] = encode565(c) ? encode565(c) : 0x0020;  // black stays visible
  }
  if (!packed) {
    e.unpacked = px;
    return e;
  }
  // One run per row of visible pixels. A skip k of 400 or more moves down
  // (k + 400) / 800 rows and k - 800 rows columns; the file holds 2k in 16
  // bits, so a long way down is taken in steps of runs without pixels.
  int32_t row = 0, col = 0;
  for (int32_t y = 0; y < p.h; y++) {
    int32_t first = -1, last = -1;
    for (int32_t x = 0; x < p.w; x++)
      if (px[(size_t)y * p.w + x]) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) continue;
    // 40 rows double to 64000, which fits 16 bits, while 41 would give 65600. The column stays as
    // it was.
    while (y - row > 40) {
      e.runs.push_back({800 * 40, 65535, {}});
      row += 40;
    }
    sheetrun r;
    // After a run ending at column 9 of row 3, one starting at column 4 of row 5 gets 1600 - 6 =
    // 1594.
    r.skip = 800 * (y - row) + (first - col);
    // The count is one less than the pixels, gaps between first and last included as 0.
    r.count = last - first;
    r.pixels.assign(px.begin() + (ptrdiff_t)y * p.w + first, px.begin() + (ptrdiff_t)y * p.w + last + 1);
    e.runs.push_back(r);
    row = y;
    col = last + 1;
  }
  return e;
}

uint32_t dt_colour(int32_t i) {
  static const uint32_t pal[] = {0xc03030, 0x3060c0, 0x30a040, 0xe0c040, 0x8040a0, 0xe08030,
                                 0x40b0b0, 0xa0a0a0, 0x604020, 0xf0f0f0, 0x202020, 0xd060a0};
  const int32_t n = (int32_t)(sizeof pal / sizeof pal[0]);
  // Any number works, negative ones too: -1 picks entry 11 and 13 entry 1.
  return pal[((i % n) + n) % n];
}
