/*
 * Turns a map picture into the provinces and neighbour links of landgeo. FindCapitals has to run
 * first: it loads bigmap, wipes landgeo and sets landcount, on which the other steps rest.
 * FindNbors derives a squared distance limit from the centres, and FPN then tests a province
 * against those within it by counting red crossings on lines between the two. CalcAutozoom and the
 * centre checks need the coordinates alone.
 */
#include "worldmap/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/dialogs.h"
#include "game/records_land.h"
#include "worldmap/bigmap.h"
#include "worldmap/mapfile.h"
#include "worldmap/nbors.h"

static void emptygeo(int32_t l) {
  landgeorec &g = landgeo[l];
  g.nbr[0] = 0;
  g.terrain = 0;
  g.skybox[0] = g.batmap[0] = 0;
  g.groundcol[0] = g.rockcol[0] = g.fogcol[0] = 0xffff;
  g.hfseed = crandom(1000000);
}

int32_t FindCapitals(const char *gname, const char *picname) {
  dbgprintf("FindCapitals for %s on %s\n", gname ? gname : "", picname);
  LoadBigMap(gname, picname);
  // The name is compared too, so that another picture held in bigmap is not taken for this one.
  if (!bigmap.pix || strcmp(bigmap.name, picname) != 0) return MAPREFUSED;
  memset(landgeo, 0, sizeof landgeo);
  landcount = 0;
  emptygeo(0);
  landgeo[0].x = landgeo[0].y = -500;
  for (int32_t y = 0; y < bigmap.h; y++)
    for (int32_t x = 0; x < bigmap.w && landcount < MAPMAXLNR; x++) {
      const uint8_t *p = bigmap.pix + ((int64_t)y * bigmap.w + x) * 4;
      if (p[0] != 255 || p[1] != 255 || p[2] != 255) continue;
      const int32_t l = ++landcount;
      landgeo[l].x = (int16_t)x;
      landgeo[l].y = (int16_t)y;
      emptygeo(l);
      if (y == 0) dbgprintf("cap %d %d\n", x, 0);
    }
  dbgprintf("%d capitals found\n", landcount);
  return 1;
}

int32_t isred(int32_t x, int32_t y) {
  if (!bigmap.pix || bigmap.w < 1 || bigmap.h < 1) return 0;
  x = std::clamp(x, 0, bigmap.w - 1);
  y = std::clamp(y, 0, bigmap.h - 1);
  const uint8_t *p = bigmap.pix + ((int64_t)y * bigmap.w + x) * 4;
  const float avg = (p[0] + p[1] + p[2]) * 0.33333334f;
  // Red has to stand out from the pixel's own average, not reach a fixed brightness: 200, 50, 50
  // has average 100 and passes (200 > 120, 50 < 90), while white and black fail.
  return p[0] > 1.2f * avg && p[1] < 0.9f * avg && p[2] < 0.9f * avg;
}

int32_t countborders(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t pause) {
  const int32_t n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  // FPN takes 99 as blocked. The bound also keeps i * (x1 - x0) below far inside 32 bits.
  if (n >= 5000) return 99;
  if (n <= 1) return 0;
  int32_t count = 0;
  for (int32_t i = 1; i < n; i++) {
    const int32_t x = x0 + i * (x1 - x0) / n, y = y0 + i * (y1 - y0) / n;
    if (isred(x, y)) {
      // A border several pixels thick should count once. After a hit, 25 further red pixels or 5
      // others use up the pause: two red pixels with 4 others between them count 1, with 5 between
      // them 2.
      if (pause <= 0) {
        if (++count > 1) break;
        pause = 25;
      } else {
        pause--;
      }
    } else if (pause > 0) {
      pause -= 5;
    }
  }
  return count;
}

void FPN(int32_t l, float limit) {
  dbgprintf("FPN %d\n", l);
  quitif(l > MAXLNR || l < 1, "FPN bad l");
  static const int32_t offs[5][2] = {{-8, -2}, {-4, -1}, {0, 0}, {4, 1}, {8, 2}};
  for (int32_t v = 1; v <= landcount; v++) {
    if (v == l || provdist(l, v) > limit) continue;
    int32_t blocked = 0;
    // The way is tried on five parallel lines, so one unlucky line does not decide. Two blocked
    // lines are tolerated; three rule the pair out.
    for (const auto &o : offs)
      if (countborders(landgeo[l].x + o[0], landgeo[l].y + o[1], landgeo[v].x + o[0], landgeo[v].y + o[1], 0) > 1)
        blocked++;
    if (blocked > 2) continue;
    addnbor(l, v);
    addnbor(v, l);
    if (blocked == 0)
      dbgprintf2(" prov %d and %d are nbors\n", l, v);
    else
      dbgprintf2(" prov %d and %d are nbors (not unanimous)\n", l, v);
  }
}

void FindNbors() {
  dbgprintf("FindNbors (hl%d)\n", landcount);
  float lo = 99999, hi = 0;
  for (int32_t a = 1; a <= landcount; a++)
    for (int32_t b = 1; b <= landcount; b++) {
      if (a == b) continue;
      const float d = provdist(a, b);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
  // A twentieth of the way from the smallest to the largest squared distance: 100 and 100100 give
  // 5100, about 71 pixels.
  const float limit = lo + (hi - lo) * 0.05f;
  dbgprintf2(" gooddist=%f\n", limit);
  for (int32_t p = 1; p <= landcount; p++) FPN(p, limit);
  dbgprintf2(" done\n");
}

void CalcAutozoom() {
  dbgprintf("CalcAutozoom (hl%d)\n", landcount);
  if (landcount < 1) {
    autozoom = 1.0f;
    return;
  }
  static float nearest[MAXLANDS];
  float g = 99999, sum = 0;
  for (int32_t a = 1; a <= landcount; a++) {
    float m = 99999;
    for (int32_t b = 1; b <= landcount; b++) {
      if (a == b) continue;
      const float d = provdist(a, b);
      if (d <= 4) dbgprintf0("*** province %d and %d are too close together\n", b, a);
      m = std::min(m, d);
    }
    g = std::min(g, m);
    nearest[a] = std::sqrt(m);
    sum += nearest[a];
  }
  std::sort(nearest + 1, nearest + landcount + 1);
  const int32_t n = landcount;
  // nearest is filled from index 1, so small counts are raised to 1. For 20 provinces slots 10, 5,
  // 4 and 3 are averaged; if all hold 47 pixels the zoom is 94 / 47 = 2.
  const int32_t q6 = std::max(n / 6, 1), q5 = std::max(n / 5, 1), q4 = std::max(n / 4, 1), q2 = std::max(n / 2, 1);
  autozoom = 94 / (0.25f * (nearest[q2] + nearest[q4] + nearest[q5] + nearest[q6]));
  dbgprintf(" zoom=%f, mindist=%f, allmindist=%f\n", autozoom, sum / n, std::sqrt(g));
}

int32_t nearestcentre(int32_t l, int32_t *dist) {
  int32_t best = 999999, found = -1;
  if (l >= 1 && l <= landcount)
    for (int32_t v = 1; v <= landcount; v++) {
      if (v == l) continue;
      const int32_t d = std::abs(landgeo[l].x - landgeo[v].x) + std::abs(landgeo[l].y - landgeo[v].y);
      // Strictly less, so of equally near centres the lowest number wins.
      if (d < best) {
        best = d;
        found = v;
      }
    }
  if (dist) *dist = best;
  return found;
}

void checkcentres() {
  for (int32_t l = 1; l <= landcount; l++) {
    int32_t d;
    const int32_t v = nearestcentre(l, &d);
    if (v >= 0 && d <= 6) {
      msgbox("Warning: Land %d and %d are only %d pixels from each other", l, v, d);
      return;
    }
  }
}
