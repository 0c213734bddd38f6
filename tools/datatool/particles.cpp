// The particle pictures: a white glow and a white puff of smoke, soft edges
// that fade to black, made transparent by brightness when loaded.
#include <cmath>

#include "tools/datatool/datatool.h"

namespace {

// An uncompressed 24-bit TGA, bottom row first.
std::vector<uint8_t> tga24(int32_t side, float (*light)(float, float)) {
  std::vector<uint8_t> f(18, 0);
  f[2] = 2;
  f[12] = (uint8_t)side, f[13] = (uint8_t)(side >> 8);
  f[14] = (uint8_t)side, f[15] = (uint8_t)(side >> 8);
  f[16] = 24;
  for (int32_t y = 0; y < side; y++)
    for (int32_t x = 0; x < side; x++) {
      const float u = (x + 0.5f) / side * 2 - 1, v = (y + 0.5f) / side * 2 - 1;
      const float l = light(u, v);
      const uint8_t c = (uint8_t)std::lround(255 * (l < 0 ? 0 : l > 1 ? 1 : l));
      f.insert(f.end(), {c, c, c});
    }
  return f;
}

float glow(float u, float v) {
  const float d = std::sqrt(u * u + v * v);
  return d >= 1 ? 0 : (1 - d) * (1 - d);
}

// Lumpy by a few fixed bumps, so that the puff is not a plain disc.
float smoke(float u, float v) {
  const float d = std::sqrt(u * u + v * v);
  const float lumps = 0.85f + 0.15f * std::sin(5 * u + 2) * std::cos(4 * v + 1);
  const float l = (1 - d) * lumps;
  return d >= 1 ? 0 : l * 0.8f;
}

}  // namespace

bool dt_particles(const std::string &dir) {
  return dt_write(dir, "expl_white.tga", tga24(64, glow)) && dt_write(dir, "smoke_white.tga", tga24(64, smoke));
}
