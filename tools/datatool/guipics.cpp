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

// A frame of the art package's dialog pieces (images/dialogs/<set>-border-*
// and <set>-background): the corners scaled into the corner squares of the
// nine-slice, the edges scaled to the same depth and repeated along the
// sides, over an interior of the set's background (or the inside painter,
// for the sub-box styles whose text wants another ground), its alpha the
// frame's own.
struct piece {
  dtpic pic{1, 1};
  bool ok = false;
};

piece dialogpiece(const std::string &name) {
  piece p;
  p.ok = dt_readpng(std::string(ORV4_ARTDIR) + "/images/dialogs/" + name, p.pic);
  return p;
}

rgba at(const dtpic &p, int32_t x, int32_t y) {
  x = std::clamp(x, 0, p.w - 1), y = std::clamp(y, 0, p.h - 1);
  const uint8_t *q = &p.rgba[((size_t)y * p.w + x) * 4];
  return {q[0], q[1], q[2], q[3]};
}

// The mean of the source pixels under one target pixel of a scaled piece.
rgba area(const dtpic &p, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  int32_t n = 0, r = 0, g = 0, b = 0, a = 0;
  for (int32_t y = y0; y < std::max(y1, y0 + 1); y++)
    for (int32_t x = x0; x < std::max(x1, x0 + 1); x++) {
      const rgba c = at(p, x, y);
      r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a, n++;
    }
  if (a == 0) return {0, 0, 0, 0};
  return {(uint8_t)(r / a), (uint8_t)(g / a), (uint8_t)(b / a), (uint8_t)(a / n)};
}

rgba over(rgba top, rgba under) {
  const int32_t ta = top.a, ua = under.a * (255 - ta) / 255, oa = ta + ua;
  if (oa == 0) return {0, 0, 0, 0};
  return {(uint8_t)((top.r * ta + under.r * ua) / oa), (uint8_t)((top.g * ta + under.g * ua) / oa),
          (uint8_t)((top.b * ta + under.b * ua) / oa), (uint8_t)oa};
}

struct artset {
  piece tl, t, tr, l, r, bl, b, br, bg;
  rgba mean{0, 0, 0, 0};  // the background's colour: its fine weave is lost at a box's scale
  bool ok() const { return tl.ok && t.ok && tr.ok && l.ok && r.ok && bl.ok && b.ok && br.ok && bg.ok; }
};

artset dialogset(const std::string &set, const char *bottom) {
  artset a{dialogpiece(set + "-border-topleft.png"),  dialogpiece(set + "-border-top.png"),
           dialogpiece(set + "-border-topright.png"), dialogpiece(set + "-border-left.png"),
           dialogpiece(set + "-border-right.png"),    dialogpiece(set + "-border-botleft.png"),
           dialogpiece(set + bottom),                 dialogpiece(set + "-border-botright.png"),
           dialogpiece(set + "-background.png")};
  if (a.bg.ok) a.mean = area(a.bg.pic, 0, 0, a.bg.pic.w, a.bg.pic.h);
  return a;
}

// depth: the frame's depth in target pixels (inside the corner size);
// inside: the interior, or empty for the set's own background at alpha.
painter artframe(const artset &a, int32_t side, int32_t depth, int32_t alpha, const painter &inside) {
  return [=](int32_t x, int32_t y) -> rgba {
    rgba ground = inside ? inside(x, y) : a.mean;
    if (!inside) ground.a = (uint8_t)alpha;
    const bool left = x < depth, right = x >= side - depth, top = y < depth, bottom = y >= side - depth;
    if (!left && !right && !top && !bottom) return ground;
    // The piece and the pixel of it under (x, y), scaled so that the piece's
    // depth is the frame's.
    const dtpic *p;
    int32_t px, py;
    const int32_t ix = right ? x - (side - depth) : x, iy = bottom ? y - (side - depth) : y;
    const auto scaled = [depth](const dtpic &q, int32_t v, bool across) {
      const int32_t n = across ? q.w : q.h;
      return v * n / depth;
    };
    if ((left || right) && (top || bottom)) {
      p = &(top ? (left ? a.tl : a.tr) : (left ? a.bl : a.br)).pic;
      px = scaled(*p, ix, true), py = scaled(*p, iy, false);
      const rgba c = area(*p, px, py, scaled(*p, ix + 1, true), scaled(*p, iy + 1, false));
      // Outside the rounded or cut corner the frame is open.
      return c.a == 0 && (x < depth / 2 || x >= side - depth / 2) && (y < depth / 2 || y >= side - depth / 2)
                 ? rgba{0, 0, 0, 0}
                 : over(c, ground);
    }
    if (top || bottom) {
      p = &(top ? a.t : a.b).pic;
      const int32_t run = std::max(1, p->w * depth / p->h);  // the edge's repeat along the side
      const int32_t along = (x - depth) % run;
      px = along * p->w / run, py = iy * p->h / depth;
      return over(area(*p, px, py, (along + 1) * p->w / run, (iy + 1) * p->h / depth), ground);
    }
    p = &(left ? a.l : a.r).pic;
    const int32_t run = std::max(1, p->h * depth / p->w);
    const int32_t along = (y - depth) % run;
    px = ix * p->w / depth, py = along * p->h / run;
    return over(area(*p, px, py, (ix + 1) * p->w / depth, (along + 1) * p->h / run), ground);
  };
}

bool write(const std::string &dir, const char *name, int32_t w, int32_t h, const painter &p) {
  return dt_write(dir, name, rletga(w, h, p));
}

}  // namespace

bool dt_guipics(const std::string &dir) {
  const rgba black{8, 8, 10, 255};
  // Sub-box style 1 holds black text, style 2 white text.
  const framelook light{15, 4, true, {60, 40, 20, 255}, {120, 90, 50, 255}, {190, 160, 110, 255},
                        {225, 210, 175, 235}, {200, 185, 150, 235}};
  const framelook dark{15, 4, true, black, {90, 90, 100, 255}, {200, 200, 210, 255}, {34, 34, 38, 225},
                       {18, 18, 22, 225}};
  // The frames are the package's dialog border, its lines made three times
  // as wide for boxes and twice for thin frames; the sub-boxes keep their
  // light and dark grounds (black text, white text) inside it.
  const artset plain = dialogset("opaque", "-border-bottom.png");
  if (!plain.ok()) return false;  // the reader said which picture
  const auto ground = [](const framelook &l) -> painter {
    return [l](int32_t, int32_t y) -> rgba {
      return {mix(l.inner.r, l.innerlo.r, y, 512), mix(l.inner.g, l.innerlo.g, y, 512),
              mix(l.inner.b, l.innerlo.b, y, 512), mix(l.inner.a, l.innerlo.a, y, 512)};
    };
  };
  return write(dir, "guiborder.tga", 512, 512, artframe(plain, 512, 15, 225, nullptr)) &&
         write(dir, "guiborder_thin.tga", 512, 512, artframe(plain, 512, 10, 225, nullptr)) &&
         write(dir, "guiborder_square.tga", 512, 512, artframe(plain, 512, 15, 225, nullptr)) &&
         write(dir, "guiborder2.tga", 512, 512, artframe(plain, 512, 10, 235, ground(light))) &&
         write(dir, "guiborder3.tga", 512, 512, artframe(plain, 512, 8, 225, ground(dark))) &&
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
