// The sky and backdrop pictures: the plain sky of the battlefields
// ("skybox1.tga"), the three backdrop layers (a nebula, soft clouds and a
// galaxy, dark where they add nothing) and the panning title picture.
#include <cmath>

#include "tools/datatool/datatool.h"

namespace {

struct rgbf {
  float r, g, b;  // 0..1
};

// An uncompressed 24-bit TGA, bottom row first, from a colour per point
// (u, v in 0..1, v upwards).
std::vector<uint8_t> tgarg(int32_t w, int32_t h, rgbf (*colour)(float, float)) {
  std::vector<uint8_t> f(18, 0);
  f[2] = 2;
  f[12] = (uint8_t)w, f[13] = (uint8_t)(w >> 8);
  f[14] = (uint8_t)h, f[15] = (uint8_t)(h >> 8);
  f[16] = 24;
  auto byte = [](float c) { return (uint8_t)std::lround(255 * (c < 0 ? 0 : c > 1 ? 1 : c)); };
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) {
      const rgbf c = colour((x + 0.5f) / w, (y + 0.5f) / h);
      f.insert(f.end(), {byte(c.b), byte(c.g), byte(c.r)});
    }
  return f;
}

// A smooth tileable wave field from a few fixed terms, 0..1.
float waves(float u, float v, int32_t k) {
  const float t = 2 * static_cast<float>(M_PI);
  float s = std::sin(t * (u + 0.3f * k)) * std::cos(t * (2 * v + 0.1f * k)) +
            0.5f * std::sin(t * (3 * u + 2 * v + 0.7f * k)) + 0.25f * std::cos(t * (5 * v - 4 * u));
  return 0.5f + s / 3.5f;
}

rgbf skycol(float, float v) {
  // Light at the horizon (v 0.5), deep blue at the top.
  const float k = v < 0.5f ? 0 : (v - 0.5f) * 2;
  return {0.75f - 0.45f * k, 0.82f - 0.35f * k, 0.92f - 0.12f * k};
}

rgbf nebulacol(float u, float v) {
  const float w = waves(u, v, 1), c = w * w * w;
  return {c, c * 0.8f, c};
}

rgbf cloudcol(float u, float v) {
  const float w = waves(u, v, 2), c = w > 0.5f ? (w - 0.5f) * 2 : 0;
  return {c, c, c};
}

rgbf galaxycol(float u, float v) {
  // A tilted band of stars' glow with a bright core.
  const float d = std::fabs((v - 0.5f) - 0.4f * (u - 0.5f));
  const float band = std::exp(-d * d * 60), core = std::exp(-((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 40);
  const float c = 0.6f * band * waves(u, v, 3) + 0.5f * core;
  return {c, c, c * 0.9f};
}

rgbf picturecol(float u, float v) {
  const float w = waves(u, v, 4);
  return {0.35f + 0.4f * w * v, 0.25f + 0.3f * w, 0.4f + 0.3f * (1 - v)};
}

}  // namespace

bool dt_sky(const std::string &dir) {
  return dt_write(dir, "skybox1.tga", tgarg(64, 64, skycol)) && dt_write(dir, "nebula.tga", tgarg(128, 128, nebulacol)) &&
         dt_write(dir, "cloud.tga", tgarg(128, 128, cloudcol)) &&
         dt_write(dir, "galaxy.tga", tgarg(128, 128, galaxycol)) &&
         dt_write(dir, "background1.tga", tgarg(256, 256, picturecol));
}
