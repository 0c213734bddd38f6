/*
 * Divides the map's pixels among the provinces, starting from their capitals, then smooths, floods
 * and draws the borders. dividemap seeds one pixel per capital, lets growstep push provinces
 * outwards, and repeats spreadstep or expown until no blank pixel is left. In the owner map 0
 * means blank and a positive number is a province. Land provinces prefer dry pixels and sea
 * provinces wet ones, by chance rather than strictly. Heights, capitals and capdist must exist
 * before the division, and the other steps need its finished owner map.
 */
#include "mapgen/territories.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "foundation/random.h"
#include "game/records_land.h"
#include "game/settings.h"
#include "mapgen/capitals.h"
#include "mapgen/rmglog.h"
#include "mapgen/workmap.h"

namespace {

// Only the seeding in dividemap and growstep keep these up to date; spreadstep and expown do not,
// so the counts are out of date once those have run.
int64_t terrcount[MAXLANDS];  // pixels of each province while the division grows them

int32_t terrsea(int32_t p) { return (landgeo[p].terrain & TER_SEA) != 0; }
int32_t terrwet(int32_t x, int32_t y) { return heights[(int64_t)y * mapw + x] < sealevel; }

// The passes read from this copy, so a pixel changed during a pass cannot influence the rest of
// it. The caller frees it with myfree.
int16_t *terrcopy() {
  int16_t *c = (int16_t *)workalloc((int64_t)mapw * maph, sizeof(int16_t));
  memcpy(c, ownermap, (size_t)mapw * maph * sizeof(int16_t));
  return c;
}

// A neighbourhood position: wrapped on a wrapping axis, then limited.
int32_t terrat(const int16_t *map, int32_t x, int32_t y) {
  // One map width is added or taken away at most, which is enough for positions one pixel outside.
  if (wrapew) x = x < 0 ? x + mapw : x >= mapw ? x - mapw : x;
  if (wrapns) y = y < 0 ? y + maph : y >= maph ? y - maph : y;
  x = std::clamp(x, 0, mapw - 1);
  y = std::clamp(y, 0, maph - 1);
  return map[(int64_t)y * mapw + x];
}

}  // namespace

void growstep() {
  const int64_t area = (int64_t)mapw * maph;
  for (int32_t p = 1; p <= landcount; p++) {
    // A walk through a province that holds the whole map would never end.
    if (terrcount[p] >= area) continue;
    int32_t x = landgeo[p].x, y = landgeo[p].y;
    // A random walk from the capital through the province's own pixels ends at the first foreign
    // or blank one.
    do {
      x += random(3) - 1;
      y += random(3) - 1;
      wrapclamp(&x, &y);
    } while (ownermap[(int64_t)y * mapw + x] == p);
    int16_t &o = ownermap[(int64_t)y * mapw + x];
    // Ending on another province's pixel wastes this turn, so hemmed-in provinces grow more
    // slowly.
    if (o != 0) continue;
    // A sea province takes only water here; a land province takes dry ground at once and water in
    // 15 of 100 cases.
    if (terrsea(p) ? terrwet(x, y) : (!terrwet(x, y) || random(100) < 15)) {
      o = (int16_t)p;
      terrcount[p]++;
    }
  }
}

// Each owned pixel tries to claim one random neighbour; a is the percent chance for land to take
// water, b for sea to take dry ground. The blanks returned were counted before the pass, so
// dividemap needs one more pass to learn that none are left.
int32_t spreadstep(int32_t a, int32_t b) {
  int16_t *copy = terrcopy();
  int32_t blanks = 0;
  for (int32_t y = 0; y < maph; y++)
    for (int32_t x = 0; x < mapw; x++) {
      const int32_t o = copy[(int64_t)y * mapw + x];
      if (o == 0) blanks++;
      if (o <= 0) continue;
      int32_t ny = y + random(3) - 1;
      int32_t nx = x + random(3) - 1;
      wrapclamp(&nx, &ny);
      int16_t &t = ownermap[(int64_t)ny * mapw + nx];
      if (t != 0) continue;
      const int32_t wet = terrwet(nx, ny);
      if (!terrsea(o) ? (!wet || random(100) < a) : (wet || random(100) < b)) t = (int16_t)o;
    }
  myfree(copy);
  return blanks;
}

// Works from the blank side: each blank pixel looks at the 3 x 3 block around it and takes the
// first owner that passes the draws. a is the chance to accept an owner at all, b the extra chance
// for sea on dry ground. Reading the copy limits growth to one pixel a pass.
int32_t expown(int32_t a, int32_t b) {
  dbgprintf2("expown\n");
  int16_t *copy = terrcopy();
  int32_t blanks = 0;
  for (int32_t y = 0; y < maph; y++)
    for (int32_t x = 0; x < mapw; x++) {
      int16_t &t = ownermap[(int64_t)y * mapw + x];
      if (t != 0) continue;
      blanks++;
      const int32_t wet = terrwet(x, y);
      for (int32_t i = 0; i < 9 && t == 0; i++) {
        const int32_t o = terrat(copy, x - 1 + i % 3, y - 1 + i / 3);
        if (o <= 0 || random(100) >= a) continue;
        if (!terrsea(o) && wet && random(100) >= 25) continue;
        if (terrsea(o) && !wet && random(100) >= b) continue;
        t = (int16_t)o;
      }
    }
  myfree(copy);
  return blanks;
}

void dividemap(int32_t showprogress, int32_t firstpass) {
  if (ownermap) myfree(ownermap);
  ownermap = (int16_t *)workalloc((int64_t)mapw * maph, sizeof(int16_t));
  for (int32_t p = 0; p < MAXLANDS; p++) terrcount[p] = 0;
  for (int32_t p = 1; p <= landcount; p++) {
    const int32_t x = landgeo[p].x, y = landgeo[p].y;
    if (x < 0 || y < 0 || x >= mapw || y >= maph) continue;
    int16_t &o = ownermap[(int64_t)y * mapw + x];
    // When two capitals share a pixel the later one takes it, and the earlier count must drop
    // again.
    if (o > 0) terrcount[o]--;
    o = (int16_t)p;
    terrcount[p]++;
  }
  // With capdist 40 each province gets 2000 turns of growstep.
  const float steps = capdist * 50.0f;
  for (int32_t k = 0; (float)k < steps; k++) {
    if (k % 64 == 0) {
      killfilecheck();
      if (showprogress) rmgprogress((int32_t)(100.0f * (float)k / steps), "Expanding territories");
    }
    growstep();
  }
  int32_t blanks = spreadstep(30, 1);
  const int32_t first = blanks;
  const int64_t area = (int64_t)mapw * maph;
  while (blanks > 0) {
    killfilecheck();
    if (showprogress) rmgprogress((int32_t)((int64_t)(first - blanks) * 100 / first), "Dividing the world");
    // The fewer the blanks, the more eager the pass, since random spreading seldom hits the last
    // ones. At 1000 x 800, fewer than 5400 blanks use expown(100, 50), fewer than 40000 (16000
    // after the first pass) expown(60, 15), fewer than 80000 spreadstep(75, 5), and more
    // spreadstep(30, 1).
    if (blanks < 3 * (mapw + maph)) {
      blanks = expown(100, 50);
      dbgprintf2("feblanks %d\n", blanks);
    } else if (blanks < (firstpass ? area / 20 : area / 50)) {
      blanks = expown(60, 15);
      dbgprintf2("eblanks %d\n", blanks);
    } else if (blanks < area / 10) {
      blanks = spreadstep(75, 5);
      dbgprintf2("_blanks %d\n", blanks);
    } else {
      blanks = spreadstep(30, 1);
      dbgprintf2("blanks %d\n", blanks);
    }
  }
}

void prettifyborders(int32_t passes, int32_t showprogress) {
  for (int32_t pass = 0; pass < passes; pass++) {
    int16_t *copy = terrcopy();
    for (int32_t y = 0; y < maph; y++) {
      killfilecheck();
      if (showprogress) rmgprogress(100 * (pass * maph + y) / (passes * maph), "Prettifying borders");
      for (int32_t x = 0; x < mapw; x++) {
        const int32_t own = copy[(int64_t)y * mapw + x];
        int32_t same = 0, other = own;
        for (int32_t i = 0; i < 9; i++) {
          const int32_t o = terrat(copy, x - 1 + i % 3, y - 1 + i / 3);
          if (o == own) same++;
          else other = o;
        }
        // same includes the pixel itself, so 4 of its own against 5 others makes it change. It
        // takes the last different owner in reading order, not the most frequent.
        if (same < 5) ownermap[(int64_t)y * mapw + x] = (int16_t)other;
      }
    }
    myfree(copy);
  }
}

void extraseawater(int32_t showprogress) {
  const int32_t n = landcount;
  provboxes(1);
  for (int32_t p = 1; p <= n; p++) {
    killfilecheck();
    if (showprogress) rmgprogress(100 * p / n, "Extra Sea Water");
    int32_t land, sea;
    provarea(p, &land, &sea);
    if (!terrsea(p)) {
      // 300 land and 240 sea pixels compare as 75 < 80, so the province is raised by 0.5 and
      // measured again. A province without pixels gives 0 < 0 and ends at once.
      while (land / 4 < sea / 3) {
        dbgprintf("  dry land %d: ls%d - ss%d\n", p, land, sea);
        raiseprov(p, 0.5f);
        provarea(p, &land, &sea);
      }
    } else {
      // Much stricter than for land: 500 sea pixels allow at most 50 of land before the province
      // is lowered.
      while (sea / 10 < land) {
        dbgprintf("  drown sea %d: ls%d - ss%d\n", p, land, sea);
        raiseprov(p, -0.5f);
        provarea(p, &land, &sea);
      }
    }
  }
  provboxes(0);
}

int32_t isborder(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= mapw || y >= maph) return 0;
  const int32_t o = getowner(x, y);
  // Looks at the pixel, its right and lower neighbours and the diagonal one, so a border is marked
  // on its upper or left side. Blank neighbours do not count.
  for (int32_t i = 0; i < 4; i++) {
    int32_t nx = x + (i & 1), ny = y + (i >> 1);
    wrapclamp(&nx, &ny);
    const int32_t q = getowner(nx, ny);
    if (q > 0 && q != o) return 1;
  }
  return 0;
}

float borderdist(int32_t x, int32_t y, int32_t r) {
  if (isborder(x, y)) return 0.0f;
  const int32_t x0 = std::max(x - r, 0), x1 = std::min(x + r, mapw - 1);
  const int32_t y0 = std::max(y - r, 0), y1 = std::min(y + r, maph - 1);
  int64_t best = -1;
  for (int32_t yy = y0; yy <= y1; yy++)
    for (int32_t xx = x0; xx <= x1; xx++) {
      if (!isborder(xx, yy)) continue;
      const int64_t d2 = (int64_t)(xx - x) * (xx - x) + (int64_t)(yy - y) * (yy - y);
      if (d2 <= 1) return (float)d2;
      if (best < 0 || d2 < best) best = d2;
    }
  if (best < 0) return 999999.0f;
  // Beyond r the squared distance is returned without a root. With r 3 and the nearest border 2 by
  // 3 away the result is 13, which drawborders still sees as too far.
  if (best <= (int64_t)r * r) return sqrtf((float)best);
  return (float)best;
}

void drawborders(int32_t showprogress) {
  int32_t ground[4] = {0, 0, 0, 150}, sea[4] = {0, 0, 0, 150};
  // A first value of -1 means no colour was set, which leaves black at weight 150.
  if (rmbcol[0] != -1) memcpy(ground, rmbcol, sizeof ground);
  if (rmsbcol[0] != -1) memcpy(sea, rmsbcol, sizeof sea);
  const float base = capdist * 0.03f;
  const int32_t percent = rmborderwidth >= 0 ? rmborderwidth : random(40) + 80;
  // With capdist 100 and 100 percent, W is 3 and outer 4.5: pixels nearer than 3 get the full
  // weight, and at distance 4 about a third of it, 50 of 150.
  const float W = (float)percent * base * 0.01f, outer = W * 1.5f;
  const int32_t r = (int32_t)outer;
  for (int32_t y = 0; y < maph; y++) {
    killfilecheck();
    if (showprogress) rmgprogress(100 * y / maph, "Drawing borders");
    for (int32_t x = 0; x < mapw; x++) {
      const float d = borderdist(x, y, r);
      const int32_t *c = terrwet(x, y) ? sea : ground;
      int32_t weight;
      if (d < W) weight = c[3];
      else if (d < outer) weight = (int32_t)((1.0f - (d - W) / (0.5f * W)) * (float)c[3]);
      else continue;
      blendpixel(x, y, c[0], c[1], c[2], weight);
    }
  }
}
