/*
 * Walks the cells around the camera and hands their boxes to the drawer's callbacks. massboxcells
 * cuts the rectangle to the range and the field and picks the walking order; cell then chooses
 * models, billboards or nothing from distance, drawclass and hash. The hash depends on the cell
 * and not on the camera, so thinning keeps the same cells as the view moves within a band.
 */
#include "battleview/massboxcells.h"

#include <algorithm>
#include <cmath>

#include "battleview/forestdress.h"
#include "battleview/massobjects.h"
#include "foundation/fatal.h"
#include "foundation/random.h"

float mbnear = 100, mbmid = 300, mbbillboard = 400, mbfar = 500;

float massboxrange(int32_t fogon, float fogend) { return fogon ? std::min(mbfar, fogend + 2) : mbfar; }

int32_t mbdrawable(int32_t box, int32_t x, int32_t z) {
  if (lastmassbox > 0 && box > lastmassbox) {
    dbgprintf("*** Warning: Trying to draw mb %d at %d,%d\n", box, x, z);
    return 0;
  }
  return box >= 0 && box < MAXMASSBOX;
}

static void cell(float camx, float camz, int32_t x, int32_t z, float range, const massboxdrawer &d) {
  int32_t b = mbat(x, z);
  if (b <= 0) b = dressbox(x, z);
  if (b <= 0) return;
  const float dx = camx - static_cast<float>(x), dz = camz - static_cast<float>(z);
  const float d2 = dx * dx + dz * dz;
  // The cell hash is written out here: no helper of its own is kept for it,
  // nor one for the angle of a vector, as nothing else would call them.
  const uint32_t hash = randtab[(16 * z + x) & 255];
  // The number is tested first because it may lie beyond the pool; such a box counts as class 0.
  const int32_t cls = b < MAXMASSBOX ? massbox[b].drawclass : 0;
  // With the default distances, a cell 350 away with hash 7 draws billboards, step 3 for class 1
  // and step 2 for class 2. At 450 class 1 is gone and class 2 uses step 4.
  if (d2 < mbnear * mbnear) {
    d.models(b, x, z, 1);
  } else if (d2 < mbmid * mbmid) {
    if (cls == 2) d.models(b, x, z, 1);
    else if (cls == 1 && (hash & 4)) d.models(b, x, z, 2);
  } else if (d2 < mbbillboard * mbbillboard) {
    if (cls == 1 && (hash & 3) == 3) d.billboards(b, x, z, 3);
    else if (cls == 2 && (hash & 4)) d.billboards(b, x, z, 2);
  } else if (d2 < range * range) {
    if (cls == 2 && (hash & 3) == 3) d.billboards(b, x, z, 4);
  }
}

void massboxcells(float camx, float camz, int32_t x0, int32_t z0, int32_t x1, int32_t z1, float range, float yaw,
                  const massboxdrawer &d) {
  const int32_t xlo = std::max(static_cast<int32_t>(std::max(camx - range, static_cast<float>(x0))), 0);
  const int32_t xhi = std::min(static_cast<int32_t>(std::min(camx + range, static_cast<float>(x1 + 1))), hfw - 1);
  const int32_t zlo = std::max(static_cast<int32_t>(std::max(camz - range, static_cast<float>(z0))), 0);
  const int32_t zhi = std::min(static_cast<int32_t>(std::min(camz + range, static_cast<float>(z1 + 1))), hfh - 1);
  if (xlo >= xhi || zlo >= zhi) return;
  // At yaw 0, z climbs in the outer loop and x falls in the inner one; at yaw 90, x is the outer
  // loop and both fall.
  const bool zup = yaw >= -90 && yaw < 90, xup = yaw < 0 || yaw >= 180;
  const bool xouter = std::fabs(yaw) > 45 && std::fabs(yaw) < 135;
  const int32_t nx = xhi - xlo, nz = zhi - zlo;
  // From lo up to hi - 1, or from hi down to lo + 1: the far bound is left out.
  auto xat = [&](int32_t k) { return xup ? xlo + k : xhi - k; };
  auto zat = [&](int32_t k) { return zup ? zlo + k : zhi - k; };
  if (xouter) {
    for (int32_t i = 0; i < nx; i++)
      for (int32_t j = 0; j < nz; j++) cell(camx, camz, xat(i), zat(j), range, d);
  } else {
    for (int32_t j = 0; j < nz; j++)
      for (int32_t i = 0; i < nx; i++) cell(camx, camz, xat(i), zat(j), range, d);
  }
}
