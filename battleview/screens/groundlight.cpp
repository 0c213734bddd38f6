// Bright particles colour the ground around them: their light is gathered
// into a grid each frame and added to the cells' colours, which the next
// frame puts back first.
#include <algorithm>
#include <cmath>

#include "battleview/groundcolors.h"
#include "battleview/heightfield.h"
#include "battleview/screens/visfx.h"
#include "game/settings.h"
#include "gfx/particles.h"

namespace {

enum { LIGHTW = 120, LIGHTH = 220 };
float lightgrid[LIGHTW][LIGHTH][3];

}  // namespace

// Only lit cells of the clipped region change, and the grid is indexed from that region's corner
// (sx, sy), not from the field's.
void lightground(int32_t x0, int32_t y0, int32_t w, int32_t h) {
  if (!lightfx || particlehigh < 0 || !hfcolors) return;
  const int32_t sx = std::max(x0, 0), sy = std::max(y0, 0);
  w = std::min({w, hfw - sx, static_cast<int32_t>(LIGHTW)});
  h = std::min({h, hfh - sy, static_cast<int32_t>(LIGHTH)});
  if (w < 1 || h < 1) return;
  for (int32_t i = 0; i < w; i++)
    for (int32_t j = 0; j < h; j++) lightgrid[i][j][0] = lightgrid[i][j][1] = lightgrid[i][j][2] = 0;
  // Particles 0 to 99 are each read; from 100 on only every third is (100, 103, 106), and l counts
  // those three times to make up for the skipped ones.
  for (int32_t n = 0; n <= particlehigh; n += n < 100 ? 1 : 3) {
    const particle &p = particles[n];
    if (p.alpha <= 0 || !(p.size > 0) || (p.kind & (1 | 8))) continue;
    const int32_t px = static_cast<int32_t>(p.x), pz = static_cast<int32_t>(p.z);
    const float dy = p.y - hfcell(px, pz);
    if (!(dy >= -1 && dy < 50)) continue;
    const float l = p.alpha * p.size * (n < 100 ? 1 : 3);
    // The square searched grows with height above the ground: dy 3.5 gives a radius of 5 cells,
    // and from 8 up it stays at 10.
    const int32_t r = std::min(static_cast<int32_t>(dy + 2), 10);
    const float k = (p.kind & 16) ? 0.008f : 0.04f;
    for (int32_t cx = std::max(px - r, sx); cx <= px + r && cx < sx + w; cx++)
      for (int32_t cy = std::max(pz - r, sy); cy <= pz + r && cy < sy + h; cy++) {
        float d2 = static_cast<float>((cx - px) * (cx - px) + (cy - pz) * (cy - pz)) + dy * dy;
        if (!(d2 < 200 * l)) continue;
        // Light falls off with the squared distance; the floor of 0.5 keeps the division finite
        // for a particle lying right on its cell.
        d2 = std::max(d2, 0.5f);
        float *c = lightgrid[cx - sx][cy - sy];
        c[0] += p.r * k * l / d2, c[1] += p.g * k * l / d2, c[2] += p.b * k * l / d2;
      }
  }
  for (int32_t i = 0; i < w; i++)
    for (int32_t j = 0; j < h; j++) {
      const float *c = lightgrid[i][j];
      if (!(c[0] > 0 || c[1] > 0 || c[2] > 0)) continue;
      float r = 0, g = 0, b = 0;
      getcolorf(sx + i, sy + j, &r, &g, &b);
      setcolorundo(sx + i, sy + j, r + c[0], g + c[1], b + c[2]);
    }
}
