// The ground tiles of the battlefields: grass ("tile.tga"), forest floor,
// sand, snow, swamp mud and dirt ("tile_forest.tga" and so on), each the art
// package's ground of its kind laid on its hex lattice, its colour taken out
// and its light kept as a seamless grey detail that the ground's colours
// tint, about as bright on average as the tile the colours were chosen with.
#include <cmath>
#include <string>
#include <vector>

#include "tools/datatool/datatool.h"

namespace {

// A fixed mix of the numbers: the tile of a hex.
uint32_t mix(int32_t a, int32_t b) {
  uint32_t h = (uint32_t)a * 73856093u ^ (uint32_t)b * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ h >> 15;
}

float light(const uint8_t *p) { return (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255; }

bool groundtile(const std::string &dir, const char *name, const std::vector<const char *> &art) {
  std::vector<dtpic> tiles;
  std::vector<float> tilemean;
  // Each tile's light relative to its own mean, so that no hex stands out
  // lighter or darker than its neighbours.
  for (const char *a : art) {
    tiles.push_back(dt_artpic(a));
    double s = 0, n = 0;
    const dtpic &t = tiles.back();
    for (size_t i = 0; i < t.rgba.size(); i += 4)
      if (t.rgba[i + 3] == 255) s += light(&t.rgba[i]), n++;
    tilemean.push_back(n > 0 ? (float)(s / n) : 0.5f);
  }
  // The lattice: columns 54 apart, odd ones half a hex lower; six columns and
  // four rows make one period, which the tile spans.
  enum { SIDE = 256, HEX = 72, STEP = 54, PX = 6 * STEP, PY = 4 * HEX };
  std::vector<float> lum((size_t)SIDE * SIDE);
  double sum = 0;
  for (int32_t y = 0; y < SIDE; y++)
    for (int32_t x = 0; x < SIDE; x++) {
      const int32_t wx = x * PX / SIDE, wy = y * PY / SIDE;
      int64_t best = INT64_MAX;
      int32_t bc = 0, br = 0, bx = 0, by = 0;
      for (int32_t c = wx / STEP - 1; c <= wx / STEP + 1; c++)
        for (int32_t r = wy / HEX - 1; r <= wy / HEX + 1; r++) {
          const int32_t hx = HEX / 2 + STEP * c, hy = HEX / 2 + HEX * r + (c & 1) * HEX / 2;
          const int64_t d = (int64_t)(wx - hx) * (wx - hx) + (int64_t)(wy - hy) * (wy - hy);
          if (d < best) best = d, bc = c, br = r, bx = hx, by = hy;
        }
      const size_t k = mix((bc % 6 + 6) % 6, (br % 4 + 4) % 4) % tiles.size();
      const dtpic &t = tiles[k];
      const int32_t lx = wx - bx + HEX / 2, ly = wy - by + HEX / 2;
      float v = 1;
      if (lx >= 0 && ly >= 0 && lx < t.w && ly < t.h) {
        const uint8_t *p = &t.rgba[((size_t)ly * t.w + lx) * 4];
        v = (light(p) / tilemean[k] * p[3] + (255 - p[3])) / 255;
      }
      lum[(size_t)y * SIDE + x] = v;
      sum += v;
    }
  const float mean = (float)(sum / lum.size());
  std::vector<uint8_t> f(18, 0);
  f[2] = 2;
  f[12] = SIDE & 255, f[13] = SIDE >> 8, f[14] = SIDE & 255, f[15] = SIDE >> 8;
  f[16] = 24;
  f[17] = 0x20;  // the top row first
  for (int32_t y = 0; y < SIDE; y++)
    for (int32_t x = 0; x < SIDE; x++) {
      float c = 0.86f + (lum[(size_t)y * SIDE + x] - mean) / mean * 0.4f;
      c = c < 0.5f ? 0.5f : c > 1 ? 1 : c;
      auto byte = [](float k) { return static_cast<uint8_t>(std::lround(255 * (k > 1 ? 1 : k))); };
      f.insert(f.end(), {byte(c * 0.94f), byte(c), byte(c * 0.97f)});  // blue, green, red
    }
  return dt_write(dir, name, f);
}

}  // namespace

bool dt_ground(const std::string &dir) {
  return groundtile(dir, "tile.tga",
                    {"terrain/grass/green.png", "terrain/grass/green2.png", "terrain/grass/green3.png",
                     "terrain/grass/semi-dry.png", "terrain/grass/green4.png", "terrain/flat/dirt.png"}) &&
         groundtile(dir, "tile_forest.tga",
                    {"terrain/grass/leaf-litter.png", "terrain/grass/leaf-litter2.png", "terrain/grass/leaf-litter3.png",
                     "terrain/grass/leaf-litter4.png", "terrain/flat/dirt-dark.png"}) &&
         groundtile(dir, "tile_sand.tga",
                    {"terrain/sand/desert.png", "terrain/sand/desert2.png", "terrain/sand/desert3.png",
                     "terrain/sand/desert4.png", "terrain/sand/desert5.png"}) &&
         groundtile(dir, "tile_snow.tga", {"terrain/frozen/snow.png", "terrain/frozen/snow2.png", "terrain/frozen/snow3.png"}) &&
         groundtile(dir, "tile_swamp.tga", {"terrain/swamp/mud.png", "terrain/swamp/mud2.png", "terrain/swamp/mud3.png"}) &&
         groundtile(dir, "tile_dirt.tga",
                    {"terrain/flat/dirt.png", "terrain/flat/dirt2.png", "terrain/flat/dirt3.png", "terrain/flat/dirt4.png"});
}
