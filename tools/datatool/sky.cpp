// The sky and backdrop pictures: the skies of the battlefields and the
// title scenes (a clear sky with clouds, dust, a dark, a purple and a
// poisoned one, each a sky over a horizon with clouds of its own), the three
// backdrop layers (a nebula, soft clouds and a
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

// Value noise on a lattice that wraps every period cells across, 0..1.
float hashf(int32_t x, int32_t y) {
  uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return (float)((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}
float noise(float u, float v, int32_t period) {
  const float x = u * period, y = v * period;
  const int32_t x0 = (int32_t)std::floor(x), y0 = (int32_t)std::floor(y);
  const float fx = x - x0, fy = y - y0, sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  auto at = [&](int32_t i, int32_t j) { return hashf(((i % period) + period) % period, j); };
  const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}
float clouds(float u, float v) {
  return 0.5f * noise(u, v, 4) + 0.25f * noise(u, v, 8) + 0.15f * noise(u, v, 16) + 0.1f * noise(u, v, 32);
}

struct skylook {
  rgbf top, horizon, cloud;
  float cover;  // 0 clear .. 1 overcast
};

rgbf skyof(const skylook &l, float u, float v) {
  // Light at the horizon (v 0.5), the top colour overhead; below the
  // horizon the horizon's colour, as the ground hides it.
  const float k = v < 0.5f ? 0 : (v - 0.5f) * 2;
  rgbf c = {l.horizon.r + (l.top.r - l.horizon.r) * k, l.horizon.g + (l.top.g - l.horizon.g) * k,
            l.horizon.b + (l.top.b - l.horizon.b) * k};
  if (v > 0.5f) {
    // Clouds flatten towards the horizon.
    const float n = clouds(u, (v - 0.5f) * 3.0f), t = n - (1 - l.cover) * 0.6f - 0.2f;
    const float a = t <= 0 ? 0 : t * 2.5f > 1 ? 1 : t * 2.5f;
    const float lit = 0.75f + 0.25f * n;
    c = {c.r + (l.cloud.r * lit - c.r) * a, c.g + (l.cloud.g * lit - c.g) * a, c.b + (l.cloud.b * lit - c.b) * a};
  }
  return c;
}

const skylook clear{{0.25f, 0.45f, 0.85f}, {0.78f, 0.86f, 0.95f}, {1, 1, 1}, 0.45f};
const skylook dust{{0.55f, 0.45f, 0.35f}, {0.85f, 0.68f, 0.48f}, {0.9f, 0.78f, 0.6f}, 0.6f};
const skylook dark{{0.05f, 0.06f, 0.1f}, {0.25f, 0.25f, 0.3f}, {0.35f, 0.35f, 0.4f}, 0.8f};
const skylook purple{{0.15f, 0.02f, 0.2f}, {0.45f, 0.15f, 0.4f}, {0.6f, 0.3f, 0.6f}, 0.6f};
const skylook poison{{0.15f, 0.25f, 0.1f}, {0.5f, 0.6f, 0.3f}, {0.6f, 0.7f, 0.35f}, 0.7f};

rgbf skycol(float u, float v) { return skyof(clear, u, v); }
rgbf dustcol(float u, float v) { return skyof(dust, u, v); }
rgbf darkcol(float u, float v) { return skyof(dark, u, v); }
rgbf purplecol(float u, float v) { return skyof(purple, u, v); }
rgbf poisoncol(float u, float v) { return skyof(poison, u, v); }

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
  return dt_write(dir, "skybox1.tga", tgarg(256, 128, skycol)) && dt_write(dir, "dustsky1.tga", tgarg(256, 128, dustcol)) &&
         dt_write(dir, "darksky.tga", tgarg(256, 128, darkcol)) && dt_write(dir, "purpsky.tga", tgarg(256, 128, purplecol)) &&
         dt_write(dir, "poisonsky1.tga", tgarg(256, 128, poisoncol)) && dt_write(dir, "nebula.tga", tgarg(128, 128, nebulacol)) &&
         dt_write(dir, "cloud.tga", tgarg(128, 128, cloudcol)) &&
         dt_write(dir, "galaxy.tga", tgarg(128, 128, galaxycol)) &&
         dt_write(dir, "background1.tga", tgarg(256, 256, picturecol));
}
