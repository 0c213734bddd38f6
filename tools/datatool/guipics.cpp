// The GUI pictures: nine-slice box frames whose frame lies inside the
// corner sizes that the frame styles read (15 of 512 for the standard and
// sub-box frames, 17 for the thin one), the title plate, and the bar, track
// and fill pictures of sliders, gauges and the scrollbar. All are 32-bit
// run-length TGA pictures computed with integer steps, so every run writes
// the same bytes.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/datatool/datatool.h"

namespace {

struct rgba {
  uint8_t r, g, b, a;
  bool operator==(const rgba &o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

using painter = std::function<rgba(int32_t x, int32_t y)>;  // y 0 is the top row

// Run-length TGA, top row first; a packet never crosses a row.
std::vector<uint8_t> rletga(int32_t w, int32_t h, const painter &paint) {
  std::vector<uint8_t> f = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  f.push_back((uint8_t)w), f.push_back((uint8_t)(w >> 8));
  f.push_back((uint8_t)h), f.push_back((uint8_t)(h >> 8));
  f.push_back(32), f.push_back(0x28);  // 8 alpha bits, top-left origin
  std::vector<rgba> row((size_t)w);
  auto put = [&](const rgba &p) { f.push_back(p.b), f.push_back(p.g), f.push_back(p.r), f.push_back(p.a); };
  for (int32_t y = 0; y < h; y++) {
    for (int32_t x = 0; x < w; x++) row[(size_t)x] = paint(x, y);
    for (int32_t x = 0; x < w;) {
      int32_t n = 1;
      while (x + n < w && n < 128 && row[(size_t)(x + n)] == row[(size_t)x]) n++;
      if (n > 1) {
        f.push_back((uint8_t)(0x80 | (n - 1)));
        put(row[(size_t)x]);
      } else {
        while (x + n < w && n < 128 && !(row[(size_t)(x + n)] == row[(size_t)(x + n - 1)])) n++;
        if (x + n < w && n > 1) n--;  // leave the start of the next repeat to its run
        f.push_back((uint8_t)(n - 1));
        for (int32_t i = 0; i < n; i++) put(row[(size_t)(x + i)]);
      }
      x += n;
    }
  }
  return f;
}

uint8_t mix(int32_t a, int32_t b, int32_t t, int32_t n) { return (uint8_t)(a + (b - a) * t / n); }

// The look of one frame: outline, band and interior colours, the band's
// width, the corner size and whether the corners are rounded.
struct framelook {
  int32_t corner, band;
  bool round;
  rgba outline, bandlo, bandhi, inner, innerlo;
};

// Distance in pixels from the picture's edge, measured from a rounded
// corner's circle inside the corner squares.
int32_t edgedist(int32_t x, int32_t y, int32_t side, const framelook &l) {
  const int32_t dx = std::min(x, side - 1 - x), dy = std::min(y, side - 1 - y);
  const int32_t r = l.corner - 2;
  if (!l.round || dx >= r || dy >= r) return std::min(dx, dy);
  const int32_t cx = r - dx, cy = r - dy;
  int32_t d = 0;
  while ((d + 1) * (d + 1) <= cx * cx + cy * cy) d++;
  return r - d;
}

painter frame(int32_t side, const framelook &l) {
  return [side, l](int32_t x, int32_t y) -> rgba {
    const int32_t d = edgedist(x, y, side, l);
    if (d < 0) return {0, 0, 0, 0};
    if (d < 1) return l.outline;
    if (d < 1 + l.band) {
      const int32_t t = d - 1, n = l.band;
      const int32_t m = t * 2 < n ? t : n - t;  // brightest in the middle of the band
      return {mix(l.bandlo.r, l.bandhi.r, m, n), mix(l.bandlo.g, l.bandhi.g, m, n),
              mix(l.bandlo.b, l.bandhi.b, m, n), 255};
    }
    if (d < 2 + l.band) return l.outline;
    return {mix(l.inner.r, l.innerlo.r, y, side), mix(l.inner.g, l.innerlo.g, y, side),
            mix(l.inner.b, l.innerlo.b, y, side), mix(l.inner.a, l.innerlo.a, y, side)};
  };
}

// A bar lit from above, lighter in the middle rows.
painter bar(int32_t h, rgba top, rgba mid, int32_t alpha) {
  return [h, top, mid, alpha](int32_t, int32_t y) -> rgba {
    const int32_t m = std::min(y, h - 1 - y), n = h / 2;
    if (m == 0) return {(uint8_t)(top.r / 3), (uint8_t)(top.g / 3), (uint8_t)(top.b / 3), (uint8_t)alpha};
    return {mix(top.r, mid.r, m, n), mix(top.g, mid.g, m, n), mix(top.b, mid.b, m, n), (uint8_t)alpha};
  };
}

// The title plate: a horizontal nine-slice whose rounded ends take a quarter
// of the width at each side. The box titles are dark, so the plate is light
// parchment; the mod banner keeps the dark one.
painter titleplate(int32_t w, int32_t h, bool light) {
  const framelook dark{h / 2, 3, true, {20, 14, 6, 255}, {120, 90, 30, 255}, {235, 200, 110, 255},
                       {40, 34, 30, 235}, {20, 16, 14, 235}};
  const framelook parchment{h / 2, 3, true, {20, 14, 6, 255}, {120, 90, 30, 255}, {235, 200, 110, 255},
                            {238, 222, 180, 250}, {214, 194, 146, 250}};
  const framelook l = light ? parchment : dark;
  return [w, h, l](int32_t x, int32_t y) -> rgba {
    // Fold the middle onto a square of the plate's height so the ends round.
    const int32_t fx = x < h / 2 ? x : (x >= w - h / 2 ? x - (w - h) : h / 2);
    return frame(h, l)(fx, y);
  };
}

bool write(const std::string &dir, const char *name, int32_t w, int32_t h, const painter &p) {
  return dt_write(dir, name, rletga(w, h, p));
}

}  // namespace

bool dt_guipics(const std::string &dir) {
  const rgba black{8, 8, 10, 255};
  const framelook standard{15, 6, true, black, {110, 80, 25, 255}, {240, 205, 120, 255}, {22, 26, 40, 220},
                           {10, 12, 20, 220}};
  const framelook thin{17, 2, true, black, {150, 150, 160, 255}, {230, 230, 240, 255}, {22, 26, 40, 220},
                       {10, 12, 20, 220}};
  const framelook square{15, 6, false, black, {110, 80, 25, 255}, {240, 205, 120, 255}, {22, 26, 40, 220},
                         {10, 12, 20, 220}};
  // Sub-box style 1 holds black text, style 2 white text.
  const framelook light{15, 4, true, {60, 40, 20, 255}, {120, 90, 50, 255}, {190, 160, 110, 255},
                        {225, 210, 175, 235}, {200, 185, 150, 235}};
  const framelook dark{15, 4, true, black, {90, 90, 100, 255}, {200, 200, 210, 255}, {34, 34, 38, 225},
                       {18, 18, 22, 225}};
  return write(dir, "guiborder.tga", 512, 512, frame(512, standard)) &&
         write(dir, "guiborder_thin.tga", 512, 512, frame(512, thin)) &&
         write(dir, "guiborder_square.tga", 512, 512, frame(512, square)) &&
         write(dir, "guiborder2.tga", 512, 512, frame(512, light)) &&
         write(dir, "guiborder3.tga", 512, 512, frame(512, dark)) &&
         write(dir, "guititle.tga", 256, 64, titleplate(256, 64, true)) &&
         write(dir, "guibar.tga", 128, 32, bar(32, {120, 120, 130, 0}, {225, 225, 235, 0}, 230)) &&
         write(dir, "guibar_dark.tga", 128, 32, bar(32, {30, 30, 36, 0}, {80, 80, 92, 0}, 230)) &&
         write(dir, "guisbar.tga", 32, 256, [](int32_t x, int32_t) -> rgba {
           const int32_t m = std::min(x, 31 - x);
           return {mix(5, 40, m, 16), mix(5, 44, m, 16), mix(8, 60, m, 16), 170};
         }) &&
         write(dir, "guihbar.tga", 128, 32, bar(32, {140, 100, 20, 0}, {255, 220, 120, 0}, 255)) &&
         // The banner of an enabled mod without a picture of its own.
         write(dir, "modbanner.tga", 128, 32, titleplate(128, 32, false));
}
