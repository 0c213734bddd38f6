/*
 * Lays out the provinces of a random map over its heights: placecapitals scatters the centres and
 * draws their terrain, centercapitals moves each centre to the middle of its pixels, and calcsizes
 * marks small and large provinces. The results sit in landgeo, numbered from 1 to landcount. The
 * measuring steps read pixel owners from ownermap, which must be filled once the centres are
 * placed. At its end centercapitals sorts and so renumbers landgeo but not ownermap, so pixels
 * must be assigned again before provinces are looked up by number.
 */
#include "mapgen/capitals.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_land.h"
#include "game/rules_predicates.h"
#include "game/settings.h"
#include "mapgen/rmglog.h"
#include "mapgen/workmap.h"
#include "worldmap/nbors.h"

// Provinces without TER_SEA, counted by calcsizes.
int32_t rmglandcount;
float avglandsize, avgseasize;

namespace {

enum { CAPMINDIST = 2 };  // closer centres could share a pixel once the map is halved

struct capbox {
  int32_t x0, x1, y0, y1;  // x0 > x1 for a province without pixels
};
// Holds good only while capboxeson is set and ownermap stays as it was when provboxes scanned it.
capbox capboxes[MAXLANDS];
int32_t capboxeson;

// Pixels below sea level in the square x0..x1, y0..y1, and all of them.
void capsquare(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t *wet, int32_t *all) {
  *wet = *all = 0;
  for (int32_t y = y0; y <= y1; y++)
    for (int32_t x = x0; x <= x1; x++) {
      ++*all;
      if (getheight(x, y) < sealevel) ++*wet;
    }
}

float capnearest(int32_t x, int32_t y, int32_t seaonly) {
  // With no centre to measure, the result is about 10000 pixels, so the first centre, and the
  // first sea centre, pass the spacing tests.
  int64_t best = 99999999;
  for (int32_t l = 1; l <= landcount; l++) {
    if (seaonly && !(landgeo[l].terrain & TER_SEA)) continue;
    const int64_t dx = landgeo[l].x - x, dy = landgeo[l].y - y, d = dx * dx + dy * dy;
    if (d < best) best = d;
  }
  return sqrtf((float)best);
}

// The land terrain draw: the first step that succeeds decides.
uint32_t capterrain(int32_t l, uint32_t t) {
  const int32_t coast = iscoastal(l);
  // With rmforestpart at 20, a coastal province has a 15 percent chance of forest and an inland
  // one 25.
  if (random(100) < (coast ? rmforestpart - 5 : rmforestpart + 5)) return t | TER_FOREST;
  // A mountain that wins the farm draw gets no farm but still ends the drawing here.
  if (random(100) < (coast ? rmfarmpart + 10 : rmfarmpart - 5)) return (t & TER_MOUNTAIN) ? t : t | TER_FARM;
  // Waste is likelier inland and swamp likelier on the coast: a setting of 10 means 5 percent on
  // one side and 20 on the other.
  if (coast ? random(200) < rmwastepart : random(50) < rmwastepart) return t | TER_WASTE;
  if (coast ? random(50) < rmswamppart : random(200) < rmswamppart) return t | TER_SWAMP;
  if (!coast && random(100) < rmgcavepart) {
    dbgprintf("cave in %d\n", l);
    return t | TER_CAVE;
  }
  return t;
}

// Only position and terrain change places; other landgeo fields, such as the nbr lists, stay with
// their number.
void capswap(int32_t a, int32_t b) {
  landgeorec &p = landgeo[a], &q = landgeo[b];
  std::swap(p.x, q.x);
  std::swap(p.y, q.y);
  std::swap(p.terrain, q.terrain);
}

// 1 when another province than p has its centre at (x, y).
int32_t capcentretaken(int32_t p, int32_t x, int32_t y) {
  for (int32_t l = 1; l <= landcount; l++)
    if (l != p && landgeo[l].x == x && landgeo[l].y == y) return 1;
  return 0;
}

// The window position of pixel coordinate v on an axis of size n around the
// centre c with reach r: v itself on an axis that does not wrap, else the
// copy of v within the window; 0 when none lies there.
int32_t capwindow(int32_t v, int32_t c, int32_t r, int32_t n, int32_t wraps, int32_t *pos) {
  if (!wraps) {
    *pos = v;
    return v >= c - r && v <= c + r;
  }
  // For n 800, c 10 and r 266, pixel 790 is seen as -10 and accepted. With r a third of n, as
  // centercapitals passes it, no more than one copy can fit.
  for (int32_t w : {v, v - n, v + n})
    if (w >= c - r && w <= c + r) {
      *pos = w;
      return 1;
    }
  return 0;
}

}  // namespace

// The square is 2 * half pixels wide, so a size of 1 covers none. The share must exceed three
// quarters: of 16 pixels, 12 wet ones are too few and 13 are enough.
int32_t mostlysea(int32_t x, int32_t y, int32_t size) {
  const int32_t half = size / 2;
  int32_t wet, all;
  capsquare(x - half, x + half - 1, y - half, y + half - 1, &wet, &all);
  if (all == 0) return getheight(x, y) < sealevel;  // a square of no pixels: its centre
  return (float)wet / (float)all > 0.75f;
}

int32_t coastal(int32_t x, int32_t y, int32_t size) {
  const int32_t half = size / 2;
  // Both ends are included here, so the square has at least one pixel and the division below
  // cannot be by zero.
  int32_t wet, all;
  capsquare(x - half, x + half, y - half, y + half, &wet, &all);
  const float f = (float)wet / (float)all;
  return f > 0.01f && f < 0.99f;
}

float nearestcap(int32_t x, int32_t y) { return capnearest(x, y, 0); }
float nearestseacap(int32_t x, int32_t y) { return capnearest(x, y, 1); }

void placecapitals(int32_t m, int32_t showprogress, int32_t n) {
  // Neighbour lists of an earlier map would make the coastal odds depend on
  // what ran before; a fresh run has none.
  for (int32_t l = 0; l < MAXLANDS; l++) {
    memset(landgeo[l].nbr, 0, sizeof landgeo[l].nbr);
    memset(landgeo[l].nbrspec, 0, sizeof landgeo[l].nbrspec);
  }
  landcount = 0;
  if (n > MAPMAXLNR) n = MAPMAXLNR;
  int32_t edge = std::min(25, std::min(mapw / 40, maph / 40));
  if (edge <= m) edge = m;
  // For an 800 by 600 map with edge 15 and 50 provinces: 585 * 785 / 250 is 1836, whose root gives
  // a spacing of 42. A realseapart of 0.7 then multiplies it by 0.8, giving 33.
  int32_t mindist = (int32_t)sqrt((double)(((int64_t)(maph - edge) * (mapw - edge)) / (5 * (int64_t)std::max(n, 1))));
  if (realseapart > 0.5f) mindist = (int32_t)((1.0f - (realseapart - 0.5f)) * (float)mindist);
  mindist = std::max(mindist, (int32_t)CAPMINDIST);
  int32_t minseadist = std::max((int32_t)((float)mindist * seasize), (int32_t)CAPMINDIST);
  capdist = (float)mindist;
  dbgprintf("mindist %d  minseadist %d\n", mindist, minseadist);
  for (int32_t i = 1; i <= n; i++) {
    int32_t x = 0, y = 0, probe = 0;
    for (int32_t k = 1;; k++) {
      x = random(mapw - 2 * edge) + edge;
      y = random(maph - 2 * edge) + edge;
      // Worked out anew on each try because mindist may have shrunk; the value of the accepted try
      // also decides sea or land below.
      probe = (int32_t)((float)mindist * 0.5f);
      int32_t ok = !coastal(x, y, probe) && nearestcap(x, y) >= (float)mindist;
      if (ok && mostlysea(x, y, probe) && nearestseacap(x, y) < (float)minseadist) {
        dbgprintf2("  close sea cap\n");
        ok = 0;
      }
      if (ok) break;
      if (k % 64 == 0) {
        killfilecheck();
        if (showprogress) rmgprogress(100 * (i - 1) / n, "Placing capitals");
      }
      if (k > 10000) {
        k = 0;
        // After 10000 failed tries both spacings shrink by a tenth, rounded down: 42 becomes 37,
        // and 3 becomes 2. Once both stand at CAPMINDIST nothing is left to loosen, and failif
        // ends what would be an endless loop.
        failif(mindist <= CAPMINDIST && minseadist <= CAPMINDIST, "maparea too small for %d provinces", n);
        minseadist = std::max((int32_t)((float)minseadist * 0.9f), (int32_t)CAPMINDIST);
        mindist = std::max((int32_t)(0.9f * (float)mindist), (int32_t)CAPMINDIST);
        dbgprintf("trouble placing capitals %d %d\n", mindist, minseadist);
      }
    }
    const int32_t l = ++landcount;
    landgeo[l].x = (int16_t)x;
    landgeo[l].y = (int16_t)y;
    uint32_t t = 0;
    if (mostlysea(x, y, probe)) {
      t = TER_SEA;
      if (getheight(x, y) < deeplevel) t |= TER_DEEPSEA;
      landgeo[l].terrain = t;
    } else {
      if (!impassable && getheight(x, y) >= mountlevel) t = TER_MOUNTAIN;
      // Stored before the draw because capterrain hands iscoastal only the number l, so anything
      // it reads of this province must already be in landgeo.
      landgeo[l].terrain = t;
      t = capterrain(l, t);
    }
    if (random(100) < 5) t |= (uint32_t)TER_KNOWNSITE << random(9);
    landgeo[l].terrain = t;
  }
}

void sortprovs() {
  for (int32_t swapped = 1; swapped;) {
    swapped = 0;
    for (int32_t k = 1; k < landcount; k++) {
      const landgeorec &a = landgeo[k], &b = landgeo[k + 1];
      // Orders by row, then by column. Equal positions are not swapped, so the passes come to an
      // end.
      if (b.y < a.y || (b.y == a.y && b.x < a.x)) {
        capswap(k, k + 1);
        swapped = 1;
      }
    }
  }
}

// Averages the province's pixels within a third of the map around its centre. On a wrapping axis
// coordinates run past the edge: columns 798, 799, 0, 1, 2 and 3 of 800 count as -2 to 3 and
// average 0, not 267. The result can lie off the map, so a caller has to wrap it.
void FC(int32_t p, int32_t *outx, int32_t *outy) {
  quitif(p < 1 || p > MAXLNR, "FC: bad lnr");
  const int32_t cx = landgeo[p].x, cy = landgeo[p].y, rx = mapw / 3, ry = maph / 3;
  int32_t x0 = cx - rx, x1 = cx + rx, y0 = cy - ry, y1 = cy + ry;
  if (!wrapew) x0 = std::max(x0, 0), x1 = std::min(x1, mapw - 1);
  if (!wrapns) y0 = std::max(y0, 0), y1 = std::min(y1, maph - 1);
  int64_t sx = 0, sy = 0, count = 0;
  for (int32_t y = y0; y <= y1; y++)
    for (int32_t x = x0; x <= x1; x++) {
      int32_t wx = x, wy = y;
      wrapclamp(&wx, &wy);
      if (getowner(wx, wy) != p) continue;
      sx += x, sy += y, count++;
    }
  // A province without pixels in reach keeps its centre.
  *outx = count ? (int32_t)(sx / count) : cx;
  *outy = count ? (int32_t)(sy / count) : cy;
}

void centercapitals(int32_t showprogress) {
  // One pass over the map gives every province's FC at once: each pixel
  // counts for its owner when it lies in that owner's window.
  static int64_t sx[MAXLANDS], sy[MAXLANDS], cnt[MAXLANDS];
  const int32_t n = landcount, rx = mapw / 3, ry = maph / 3;
  // The arrays are static and keep the sums of an earlier call, so they must be cleared.
  for (int32_t l = 0; l <= n; l++) sx[l] = sy[l] = cnt[l] = 0;
  for (int32_t y = 0; y < maph; y++)
    for (int32_t x = 0; x < mapw; x++) {
      const int32_t o = ownermap[(int64_t)y * mapw + x];
      if (o < 1 || o > n) continue;
      int32_t wx, wy;
      if (!capwindow(x, landgeo[o].x, rx, mapw, wrapew, &wx) || !capwindow(y, landgeo[o].y, ry, maph, wrapns, &wy))
        continue;
      sx[o] += wx, sy[o] += wy, cnt[o]++;
    }
  for (int32_t p = 1; p <= n; p++) {
    killfilecheck();
    if (showprogress) rmgprogress(100 * p / n, "Center capitals");
    if (!cnt[p]) continue;
    int32_t x = (int32_t)(sx[p] / cnt[p]), y = (int32_t)(sy[p] / cnt[p]);
    wrapclamp(&x, &y);
    // The middle of a curved province can fall on the wrong kind of ground; the centre moves only
    // if sea stays sea and land stays land.
    const int32_t wet = getheight(x, y) < sealevel;
    if (wet != ((landgeo[p].terrain & TER_SEA) != 0)) continue;
    // Two centres on one pixel would make one marker for two provinces.
    if (capcentretaken(p, x, y)) continue;
    landgeo[p].x = (int16_t)x;
    landgeo[p].y = (int16_t)y;
  }
  sortprovs();
}

void provboxes(int32_t on) {
  capboxeson = on;
  if (!on) return;
  // Starts each box inside out, so the first pixel sets all four sides and a province without
  // pixels gives loops that never run.
  for (int32_t l = 0; l < MAXLANDS; l++) capboxes[l] = {mapw, -1, maph, -1};
  for (int32_t y = 0; y < maph; y++)
    for (int32_t x = 0; x < mapw; x++) {
      const int32_t o = ownermap[(int64_t)y * mapw + x];
      if (o < 1 || o >= MAXLANDS) continue;
      capbox &b = capboxes[o];
      b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
      b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
    }
}

// The rectangle to scan for province p: its box, or the whole map.
static capbox capscan(int32_t p) {
  if (capboxeson && p >= 1 && p < MAXLANDS) return capboxes[p];
  return {0, mapw - 1, 0, maph - 1};
}

provrect provscan(int32_t p) {
  const capbox b = capscan(p);
  return {b.x0, b.x1, b.y0, b.y1};
}

int32_t provarea(int32_t p, int32_t *land, int32_t *sea) {
  const capbox b = capscan(p);
  int32_t nl = 0, ns = 0, met = 0, empty = 0;
  for (int32_t y = b.y0; y <= b.y1; y++) {
    int32_t here = 0;
    const int64_t row = (int64_t)y * mapw;
    for (int32_t x = b.x0; x <= b.x1; x++) {
      if (ownermap[row + x] != p) continue;
      here = 1;
      if (heights[row + x] >= sealevel) nl++;
      else ns++;
    }
    // Five rows in a row without a pixel end the scan once the province has been met. A shorter
    // gap does not, since the next row with a pixel sets empty back to 0.
    if (here) {
      met = 1;
      empty = 0;
    } else if (met && ++empty >= 5) {
      break;
    }
  }
  if (land) *land = nl;
  if (sea) *sea = ns;
  return nl + ns;
}

void raiseprov(int32_t p, float change) {
  dbgprintf("  dryland %d\n", p);
  const capbox b = capscan(p);
  for (int32_t x = b.x0; x <= b.x1; x++)
    for (int32_t y = b.y0; y <= b.y1; y++)
      if (ownermap[(int64_t)y * mapw + x] == p) heights[(int64_t)y * mapw + x] += change;
}

// Takes two passes because the averages must be complete before a province can be compared with
// them. The boxes are switched off at the end, so later changes to ownermap cannot meet outdated
// ones.
void calcsizes(int32_t showprogress) {
  const int32_t n = landcount;
  int64_t seasum = 0, landsum = 0;
  int32_t seacount = 0;
  rmglandcount = 0;
  provboxes(1);
  for (int32_t p = 1; p <= n; p++) {
    killfilecheck();
    if (showprogress) rmgprogress(100 * p / n, "Calculating sizes");
    const int32_t a = provarea(p, nullptr, nullptr);
    if (landgeo[p].terrain & TER_SEA) seasum += a, seacount++;
    else landsum += a, rmglandcount++;
  }
  // A kind without provinces has no average and nothing to compare with it.
  avgseasize = seacount ? (float)seasum / (float)seacount : 0.0f;
  avglandsize = rmglandcount ? (float)landsum / (float)rmglandcount : 0.0f;
  for (int32_t p = 1; p <= n; p++) {
    killfilecheck();
    if (showprogress) rmgprogress(100 * p / n, "Calculating sizes");
    const float a = (float)provarea(p, nullptr, nullptr);
    const float avg = (landgeo[p].terrain & TER_SEA) ? avgseasize : avglandsize;
    // Against an average of 1000, an area below 750 is small and one above 1300 large; those
    // between get neither mark.
    if (a < 0.75f * avg) landgeo[p].terrain |= TER_SMALL;
    else if (a > 1.3f * avg) landgeo[p].terrain |= TER_LARGE;
  }
  provboxes(0);
}
