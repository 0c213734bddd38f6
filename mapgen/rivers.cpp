#include "mapgen/rivers.h"

#include <algorithm>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/provlinks.h"
#include "game/records_land.h"
#include "game/rules_predicates.h"
#include "mapgen/capitals.h"
#include "mapgen/rmglog.h"
#include "mapgen/workmap.h"
#include "worldmap/nbors.h"

namespace {

int32_t riversea(int32_t p) { return (landgeo[p].terrain & TER_SEA) != 0; }

// Where the a-b border can lie: a border pixel has one of the two at it and
// the other to its right or below, so only the rows and columns that hold
// both, and the one before them, are looked at. The scans find the same
// pixels in the same order as over the whole map.
provrect riverpair(int32_t a, int32_t b) {
  const provrect ra = provscan(a), rb = provscan(b);
  provrect r{std::max(std::max(ra.x0, rb.x0) - 1, 0), std::min(std::min(ra.x1, rb.x1), mapw - 2),
             std::max(std::max(ra.y0, rb.y0) - 1, 0), std::min(std::min(ra.y1, rb.y1), maph - 2)};
  return r;
}

// 1 when the pixel lies on the a-b border; positions are not wrapped.
int32_t riveronborder(int32_t x, int32_t y, int32_t a, int32_t b) {
  const int64_t i = (int64_t)y * mapw + x;
  const int32_t o = ownermap[i];
  int32_t other = ownermap[i + 1];
  if (other == o) other = ownermap[i + mapw];
  if (other == o) return 0;
  return (a == o || a == other) && (b == o || b == other);
}

int32_t riverwet(int32_t x, int32_t y) { return heights[(int64_t)y * mapw + x] < sealevel; }

// One border length: every step-th column, each pixel of the kind adding add.
int32_t riverborderlen(int32_t a, int32_t b, int32_t step, int32_t add, int32_t wet) {
  const provrect r = riverpair(a, b);
  int32_t count = 0, empty = 0;
  for (int32_t y = r.y0; y <= r.y1; y++) {
    int32_t here = 0;
    for (int32_t x = r.x0 + (step == 2 ? (r.x0 & 1) : 0); x <= r.x1; x += step)
      if (riveronborder(x, y, a, b) && riverwet(x, y) == wet) here += add;
    count += here;
    if (count > 0 && here == 0 && ++empty >= 9) break;
  }
  return count;
}

}  // namespace

int32_t landborderlen(int32_t a, int32_t b) { return riverborderlen(a, b, 2, 2, 0); }

int32_t seaborderlen(int32_t a, int32_t b) { return riverborderlen(a, b, 1, 1, 1); }

void riverdisc(int32_t x, int32_t y, int32_t r) {
  const float sea = sealevel, r2 = (float)r * (float)r;
  for (int32_t dy = -r; dy <= r; dy++)
    for (int32_t dx = -r; dx <= r; dx++) {
      int32_t px = x + dx, py = y + dy;
      wrapclamp(&px, &py);
      float &h = heights[(int64_t)py * mapw + px];
      const float d2 = (float)(dx * dx + dy * dy);
      if (h < sea || d2 > r2) continue;
      // A disc of radius 0 is its centre pixel at the full depth.
      h = sea - (1.0f - (r2 > 0.0f ? d2 / r2 : 0.0f)) * 10.0f;
    }
}

void riverline(int32_t a, int32_t b) {
  const int32_t r = (int32_t)(capdist * 0.1f);
  int32_t offset = 0;
  const provrect pr = riverpair(a, b);
  for (int32_t y = pr.y0; y <= pr.y1; y++)
    for (int32_t x = pr.x0; x <= pr.x1; x++) {
      if (!riveronborder(x, y, a, b)) continue;
      riverdisc(x, y, offset + r);
      if (random(100) < 10) offset = std::clamp(offset + random(3) - 1, -(r / 4), r / 2);
    }
}

int32_t canriver(int32_t a, int32_t b) {
  const int32_t ra = nbrpasses(a), rb = nbrpasses(b);
  if ((ra > 0 && rb > 0) || ra > 1 || rb > 1) return 0;
  if ((float)landborderlen(a, b) < capdist * 0.05f) return 0;
  const provrect pr = riverpair(a, b);
  for (int32_t y = pr.y0; y <= pr.y1; y++)
    for (int32_t x = pr.x0; x <= pr.x1; x++)
      if (riveronborder(x, y, a, b) && riverwet(x, y)) return 1;
  return 0;
}

void rivers(int32_t part, int32_t showprogress) {
  const int32_t n = landcount;
  if (n < 1) return;
  const int32_t attempts = (int32_t)(((int64_t)(n + 1) * part) / 10);
  provboxes(1);
  for (int32_t k = 0; k < attempts; k++) {
    const int32_t a = random(n) + 1;
    const int32_t b = random(n) + 1;
    if (!isnbor(a, b) || riversea(a) || riversea(b)) continue;
    killfilecheck();
    if (showprogress) rmgprogress(100 * k / attempts, "Rivers");
    dbgprintf("maybe river %d - %d\n", a, b);
    if (!canriver(a, b)) continue;
    dbgprintf("river %d - %d\n", a, b);
    setnborspec(a, b, BORDER_RIVER);
    riverline(a, b);
  }
  provboxes(0);
}

void riverborders(int32_t showprogress) {
  const int32_t n = landcount;
  provboxes(1);
  for (int32_t p = 1; p <= n; p++) {
    killfilecheck();
    if (showprogress) rmgprogress(100 * p / (n + 1), "River Borders");
    // After a removal the next entry moves into this place and is passed over.
    for (int32_t i = 0; i < MAXNBR && landgeo[p].nbr[i] >= 1; i++) {
      const int32_t q = landgeo[p].nbr[i];
      if (riversea(p) || riversea(q) || landborderlen(p, q) > 0) continue;
      const int32_t s = seaborderlen(p, q), t = (int32_t)capdist;
      dbgprintf("riverborder %d - %d (sb %d / %d)\n", p, q, s, t);
      if (s < t) {
        dbgprintf("  riverborder %d - %d removed\n", p, q);
        removenbor(p, q);
        removenbor(q, p);
      } else {
        setnborspec(p, q, BORDER_RIVER);
      }
    }
  }
  provboxes(0);
}

void chopseaborders(int32_t showprogress) {
  const int32_t n = landcount;
  provboxes(1);
  for (int32_t p = 1; p <= n; p++) {
    killfilecheck();
    if (showprogress) rmgprogress(100 * p / (n + 1), "Chop Sea Borders");
    for (int32_t i = 0; i < MAXNBR && landgeo[p].nbr[i] >= 1; i++) {
      const int32_t q = landgeo[p].nbr[i];
      if (!riversea(p) || !riversea(q) || seaborderlen(p, q) >= 1) continue;
      dbgprintf("chop sea border %d - %d\n", p, q);
      removenbor(p, q);
      removenbor(q, p);
    }
  }
  provboxes(0);
}
