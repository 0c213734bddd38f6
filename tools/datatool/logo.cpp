// The title logo (frame 26 of the second misc sheet): "Orvanes 4" set with
// FreeType in the decorative face that the art package brings, in gold with
// a dark rim and a soft shadow, on a clear ground.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/datatool/datatool.h"

namespace {

enum { W = 256, H = 128 };

// Coverage of the text (0..255) set at a pixel height and centred; empty
// after a message when the face cannot be read.
std::vector<uint8_t> coverage(const char *text, int32_t px) {
  std::vector<uint8_t> cov((size_t)W * H, 0);
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) != 0) return {};
  if (FT_New_Face(lib, ORV4_TITLEFONT, 0, &face) != 0) {
    fprintf(stderr, "datatool: cannot read the font %s\n", ORV4_TITLEFONT);
    FT_Done_FreeType(lib);
    return {};
  }
  long width = 0;
  // Narrowed until the text fits the picture with room for its rim.
  for (; px > 8; px -= 2) {
    FT_Set_Pixel_Sizes(face, 0, (FT_UInt)px);
    width = 0;
    for (const char *c = text; *c; c++)
      if (FT_Load_Char(face, (FT_ULong)(uint8_t)*c, FT_LOAD_DEFAULT) == 0) width += face->glyph->advance.x >> 6;
    if (width <= W - 16) break;
  }
  long pen = (W - width) / 2;
  const long base = H / 2 + px * 3 / 10;
  for (const char *c = text; *c; c++) {
    if (FT_Load_Char(face, (FT_ULong)(uint8_t)*c, FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap &bm = face->glyph->bitmap;
    for (uint32_t y = 0; y < bm.rows; y++)
      for (uint32_t x = 0; x < bm.width; x++) {
        const long px2 = pen + face->glyph->bitmap_left + (long)x, py = base - face->glyph->bitmap_top + (long)y;
        if (px2 < 0 || py < 0 || px2 >= W || py >= H) continue;
        uint8_t &d = cov[(size_t)py * W + px2];
        const uint8_t v = bm.buffer[y * bm.pitch + x];
        if (v > d) d = v;
      }
    pen += face->glyph->advance.x >> 6;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return cov;
}

// The largest coverage within r pixels: the rim around the letters.
std::vector<uint8_t> grow(const std::vector<uint8_t> &c, int32_t r) {
  std::vector<uint8_t> g(c.size(), 0);
  for (int32_t y = 0; y < H; y++)
    for (int32_t x = 0; x < W; x++) {
      uint8_t m = 0;
      for (int32_t dy = -r; dy <= r; dy++)
        for (int32_t dx = -r; dx <= r; dx++) {
          const int32_t sx = x + dx, sy = y + dy;
          if (dx * dx + dy * dy > r * r || sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
          if (c[(size_t)sy * W + sx] > m) m = c[(size_t)sy * W + sx];
        }
      g[(size_t)y * W + x] = m;
    }
  return g;
}

}  // namespace

dtpic dt_logo() {
  dtpic p(W, H);
  const std::vector<uint8_t> text = coverage("Orvanes 4", 72);
  if (text.empty()) exit(1);
  const std::vector<uint8_t> rim = grow(text, 3);
  for (int32_t y = 0; y < H; y++)
    for (int32_t x = 0; x < W; x++) {
      // The shadow, down and to the right, then the rim, then the gold lit
      // from above.
      const int32_t sx = x - 4, sy = y - 4;
      if (sx >= 0 && sy >= 0 && rim[(size_t)sy * W + sx]) p.dot(x, y, 0x000000, rim[(size_t)sy * W + sx] / 2);
      const uint8_t r = rim[(size_t)y * W + x], t = text[(size_t)y * W + x];
      if (r) p.dot(x, y, 0x281808, r);
      if (t) {
        const int32_t k = y * 255 / H;
        const uint32_t gold = (uint32_t)(255 - k / 5) << 16 | (uint32_t)(220 - k / 2) << 8 | (uint32_t)(120 - k / 3);
        p.dot(x, y, gold, t);
      }
    }
  return p;
}
