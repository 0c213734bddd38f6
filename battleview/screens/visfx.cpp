/*
 * Turns effect kinds into particles and blast codes into a shake or a fog flash. visfxhook is the
 * entry that splits the two: codes below -1 go to blastfx, the rest to drawvisfx, which reads the
 * kind's row and places particles by its pattern, some of them through the recursive boltsegment.
 * blastfx only sets up fxflash; flashfx has to be called with the elapsed seconds to move the fog
 * along. Effects are neither emitted nor started while bgvisible is 0.
 */
#include "battleview/screens/visfx.h"

#include <cmath>

#include "battle/battlestate.h"
#include "battleview/heightfield.h"
#include "battleview/screens/bvscene.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "gfx/particles.h"

fxflashrec fxflash = {0, 0, 0.5, {0, 0, 0, 0}};

namespace {

// bolt sets this for the length of its recursion and then puts it back to 0, so patterns 16 and
// 17, which call boltsegment directly, draw with no flags.
int32_t boltflags;          // particle flags of the bolt being drawn
float chainx = -9999, chainz = -9999;  // the remembered point of chain lightning

int32_t particleflags(uint32_t shape) {
  int32_t f = 0;
  if (shape & VF_SMOKE) f |= 1;
  if (shape & VF_FLICKER) f |= 2;
  if (shape & VF_DRAG) f |= 4;
  if (shape & VF_8) f |= 8;
  if (shape & VF_16) f |= 16;
  if (shape & VF_FADEIN) f |= 32;
  return f;
}

// A component of 0.3 stays 0.3, while -0.5 becomes fxrandf() * 0.5.
float component(float c) { return c < 0 ? fxrandf() * -c : c; }

// Splits the line at a jittered midpoint, recurses into the first half and loops on with the
// second, so a depth d tries 2^d particles: 128 for 7, 256 for 8. The result is the index of the
// last particle added, or -1 if none was.
int32_t boltsegment(float x0, float y0, float z0, float x1, float y1, float z1, float size, float fade, float r,
                    float g, float b, float intensity, float jitter, int32_t depth, float reference) {
  int32_t last = -1;
  while (depth > 0) {
    const float mx = x0 + ((x1 - x0) + (fxrandf() - 0.5f) * jitter) / 2;
    const float my = y0 + ((y1 - y0) + (fxrandf() - 0.5f) * jitter) / 2;
    const float mz = z0 + ((z1 - z0) + (fxrandf() - 0.5f) * jitter) / 2;
    const int32_t i = boltsegment(x0, y0, z0, mx, my, mz, size, fade, r, g, b, intensity, jitter / 2, depth - 1,
                                  reference);
    if (i >= 0) last = i;
    x0 = mx, y0 = my, z0 = mz;
    // The second half goes on with the same halved jitter the first half was given, so the kinks
    // shrink with the length of the pieces.
    jitter /= 2;
    depth--;
  }
  const int32_t i = addparticlerand(x0, y0, z0, 0.01f, 0, size, fade, boltflags, r, g, b);
  if (i < 0) return last;
  // Below the reference height the bolt brightens towards its foot. With a reference of 8, a
  // particle at 8 has 1 times the intensity and one at 0 has (8 + 2 - 0) * 0.5 = 5 times.
  particles[i].alpha = y0 <= reference ? intensity * (reference + 2.0f - y0) * 0.5f : intensity;
  return i;
}

}  // namespace

int32_t bolt(float x0, float y0, float z0, float x1, float y1, float z1, float size, float fade, int32_t flags,
             float r, float g, float b, float intensity, float jitter) {
  boltflags = flags;
  const int32_t i = boltsegment(x0, y0, z0, x1, y1, z1, size, fade, r, g, b, intensity, jitter, 8, y1 - 2.0f);
  boltflags = 0;
  return i;
}

void drawvisfx(int32_t kind, float x, float y, float z) {
  quitif(kind > VISFXKINDS - 1, "drawvisfx: bad vf");
  if (kind < 0 || !bgvisible) return;
  const visfxkind &k = visfxkinds[kind];
  const int32_t shape = static_cast<int32_t>(k.shape & 0xff);
  if (shape == 0 || !(k.count > 0)) return;
  const int32_t flags = particleflags(k.shape);
  const float j = 0.9f;
  // count is a float, so 2.5 runs n = 0, 1 and 2 and emits three particles.
  for (int32_t n = 0; n < k.count; n++) {
    const float r = component(k.r), g = component(k.g), b = component(k.b);
    auto add = [&](float px, float py, float pz, float spread) {
      return addparticlerand(px, py, pz, spread, k.gravity, k.size, k.fade, flags, r, g, b);
    };
    auto withintensity = [&](int32_t i, float a) {
      // A negative index means that no particle was added, and it must not reach the array.
      if (i >= 0) particles[i].alpha = a;
      return i;
    };
    int32_t i = -1;
    switch (shape) {
      case 1:
        withintensity(add(x, y, z, k.spread), k.intensity);
        break;
      case 2: {
        // The draws are made in separate declarations to fix their order; within one argument list
        // C++ leaves the order of evaluation open.
        const float u = fxrandf(), v = fxrandf(), w = fxrandf();
        withintensity(add(x + (u - 0.5f) * j, y + (v - 0.5f) * 0.5f, z + (w - 0.5f) * j, k.spread), k.intensity);
        break;
      }
      case 3:
      case 4: {
        const float u = fxrandf(), w = fxrandf();
        withintensity(add(x + (u - 0.5f) * j, y + (shape == 3 ? -0.175f : 0.3f), z + (w - 0.5f) * j, k.spread),
                      k.intensity);
        break;
      }
      case 5:
        add(x, y + 0.3f, z, k.spread);
        break;
      case 6: {
        const float u = fxrandf(), v = fxrandf(), w = fxrandf();
        i = add(x + (u - 0.5f) * j, y + 0.5f * v + 0.2f, z + (w - 0.5f) * j, k.spread);
        if (i >= 0) particles[i].vy = -0.5f;
        break;
      }
      case 7:
        add(x, y + (fxrandf() - 0.5f) * j, z, k.spread);
        break;
      case 8: {
        const float u = fxrandf(), v = fxrandf(), w = fxrandf();
        // The start lies h up and 0.25 * h to the side, matching the velocity's slope. With spread
        // 4 and u 0.5 it is 2 up and 0.5 aside, moving at (-1, -4), so without gravity both
        // offsets reach 0 together.
        const float h = u * k.spread;
        i = add(x + (v - 0.5f) * j + 0.25f * h, y + h, z + (w - 0.5f) * j, 0);
        if (i >= 0) particles[i].vx = -0.25f * k.spread, particles[i].vy = -k.spread;
        break;
      }
      case 9:
      case 10: {
        const float jj = shape == 10 ? 0.05f : j, dy = shape == 10 ? -0.35f : -0.175f;
        const float u = fxrandf(), w = fxrandf();
        i = withintensity(add(x + (u - 0.5f) * jj, y + dy, z + (w - 0.5f) * jj, k.spread), k.intensity);
        // Here spread serves twice, as the scatter given to add and as the vertical speed.
        if (i >= 0) particles[i].vx *= 0.1f, particles[i].vy = k.spread;
        break;
      }
      case 11:
      case 15:
        bolt(x, y, z, x, y + 10, z, k.size, k.fade, flags, r, g, b, k.intensity, shape == 11 ? 3.0f : 0.3f);
        break;
      case 12: {
        const float a = 360 * fxrandf();  // taken as radians
        withintensity(add(x + 0.2f * std::sin(a), y - 0.175f, z + 0.2f * std::cos(a), k.spread), k.intensity);
        break;
      }
      case 13: {
        const float s = k.spread * 0.025f;
        const float u = fxrandf(), v = fxrandf(), w = fxrandf();
        withintensity(add(x + (u - 0.5f) * s, y + (v - 0.5f) * s, z + (w - 0.5f) * s, k.spread), k.intensity);
        break;
      }
      case 14: {
        // The column is brightest at y + 1.25 and dims to both sides: a d of 1 gives an alpha of
        // 0.7. The kind's intensity is not used.
        const float d = (fxrandf() - 0.5f) * 2.5f;
        withintensity(add(x, y + d + 1.25f, z, k.spread), 1 - 0.3f * std::fabs(d));
        break;
      }
      case 16:
        boltsegment(x, y, z, x, y + 10, z, k.size, k.fade, r, g, b, k.intensity, 0.1f, 7, y + 8);
        break;
      case 17: {
        // The target stays put while sources are within 2 units of it on both axes, so nearby
        // calls strike the same point. With chainx at 10, a source at 11.5 keeps it and one at
        // 12.5 moves it to itself.
        if (std::fabs(chainx - x) > 2 || std::fabs(chainz - z) > 2) chainx = x, chainz = z;
        const float gh = hfheight(chainx, chainz);
        boltsegment(x, y, z, chainx, gh + 4.0f, chainz, k.size, k.fade, r, g, b, k.intensity, 3.0f, 7, gh + 3.0f);
        break;
      }
      case 18: {
        const float u = fxrandf(), w = fxrandf();
        bolt(x, y, z, x + (u - 0.5f) * 8, y + 10, z + (w - 0.5f) * 8, k.size, k.fade, flags, r, g, b, k.intensity,
             0.1f);
        break;
      }
      default:
        break;
    }
  }
}

void blastfx(int32_t code) {
  if (!bgvisible || code > -2 || code < -8) return;
  if (code == -2) {
    batfog.shakems = 1000;
    return;
  }
  fxflash.elapsed = 0;
  fxflash.duration = 0.5;
  static const int32_t cols[6][3] = {{1, 1, 1}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}};
  // Code -3 takes row 0, -5 row 2 (red) and -8 row 5 (blue); the range test at the top keeps the
  // index within the six rows.
  const int32_t *c = cols[-3 - code];
  fxflash.col[0] = c[0], fxflash.col[1] = c[1], fxflash.col[2] = c[2], fxflash.col[3] = 0;
  if (code != -3) fxflash.active = 1;
}

void flashfx(float seconds) {
  if (!fxflash.active) return;
  fxflash.elapsed += seconds;
  dbgprintf("le %f  %f %f\n", seconds, fxflash.elapsed, fxflash.duration);
  if (fxflash.elapsed >= fxflash.duration) {
    fxflash.active = 0;  // the fog stays as last set
    return;
  }
  const float f = static_cast<float>(fxflash.elapsed / fxflash.duration);
  batfog.level = 1;
  for (int32_t c = 0; c < 3; c++) batfog.col[c] = static_cast<float>(fxflash.col[c]);
  // The fog's start moves towards and past the camera: 50 at the beginning, 0 at half the
  // duration, near -50 at the end.
  batfog.start = 50 - 100 * f;
  batfog.end = 100;
  dbgprintf("le active part %f\n", f);
}

// The middle coordinate h is the height and y the depth on the ground; drawvisfx's definition
// calls these two y and z.
float visfxhook(int32_t kind, float x, float h, float y) {
  if (kind < -1) {
    blastfx(kind);
    return 9999;
  }
  drawvisfx(kind, x, h, y);
  return kind >= 0 ? visfxkinds[kind].interval : 9999;
}
