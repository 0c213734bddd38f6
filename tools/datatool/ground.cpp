// The ground tile of the battlefields ("tile.tga"): a light, seamless
// speckle of soil and grass blades that the ground's colours tint.
#include <cmath>

#include "tools/datatool/datatool.h"

namespace {

// A fixed hash of a cell of the tile, 0..1.
float hash(int32_t x, int32_t y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Smooth noise that wraps every period cells.
float smooth(float u, float v, int32_t period) {
  const float x = u * period, y = v * period;
  const int32_t x0 = static_cast<int32_t>(std::floor(x)), y0 = static_cast<int32_t>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  auto at = [&](int32_t i, int32_t j) { return hash(((i % period) + period) % period, ((j % period) + period) % period); };
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

}  // namespace

bool dt_ground(const std::string &dir) {
  const int32_t side = 128;
  std::vector<uint8_t> f(18, 0);
  f[2] = 2;
  f[12] = side, f[14] = side;
  f[16] = 24;
  for (int32_t y = 0; y < side; y++)
    for (int32_t x = 0; x < side; x++) {
      const float u = static_cast<float>(x) / side, v = static_cast<float>(y) / side;
      const float n = 0.5f * smooth(u, v, 4) + 0.3f * smooth(u, v, 16) + 0.2f * hash(x, y);
      const float c = 0.72f + 0.28f * n;
      auto byte = [](float k) { return static_cast<uint8_t>(std::lround(255 * (k > 1 ? 1 : k))); };
      f.insert(f.end(), {byte(c * 0.94f), byte(c), byte(c * 0.97f)});  // blue, green, red
    }
  return dt_write(dir, "tile.tga", f);
}
