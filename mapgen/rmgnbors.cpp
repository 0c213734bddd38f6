/*
 * Measures how much border each province shares with the others and turns that into neighbour
 * links, then changes the surroundings of caves. The counts pass through nborpix, which holds one
 * province at a time and must be read before the next count. rmgnbors works in passes: links for
 * all provinces, mountain marks on land beside caves, then random removal of cave links. The owner
 * map, landcount and capdist must be ready before it runs. lightedges is separate and only changes
 * the picture.
 */
#include "mapgen/rmgnbors.h"

#include <algorithm>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/sheets.h"
#include "game/records_land.h"
#include "host/shuffle.h"
#include "mapgen/capitals.h"
#include "mapgen/rmglog.h"
#include "mapgen/workmap.h"
#include "worldmap/nbors.h"

int32_t nborpix[1505];

namespace {

// Rows and columns that hold each province, so that a count starts at its
// first row; the scan from row 0 finds nothing before it.
struct nborbox {
  int32_t x0, x1, y0, y1;
};
nborbox nborboxes[MAXLANDS];

void nborfindboxes() {
  // The inverted start values leave a province without pixels with an empty range, so countnborpix
  // runs no row for it.
  for (nborbox &b : nborboxes) b = {mapw, -1, maph, -1};
  for (int32_t y = 0; y < maph; y++)
    for (int32_t x = 0; x < mapw; x++) {
      const int32_t o = ownermap[(int64_t)y * mapw + x];
      if (o < 1 || o >= MAXLANDS) continue;
      nborbox &b = nborboxes[o];
      b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
      b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
    }
}

// The boxes match the owner map only as it was when they were found, so rmgnbors switches them on
// for its own counts and off afterwards; otherwise countnborpix scans the whole map.
int32_t nborboxeson;

void nborcount(int32_t p, int32_t x, int32_t y) {
  static const int32_t d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto &o : d) {
    int32_t nx = x + o[0], ny = y + o[1];
    wrapclamp(&nx, &ny);
    const int32_t q = ownermap[(int64_t)ny * mapw + nx];
    quitif(q < 0, "bad nbor pix");
    // One pixel can add up to four, once for each side that touches another province, so the
    // counts are contacts rather than pixels.
    if (q != p && q < 1505) nborpix[q]++;
  }
}

}  // namespace

void countnborpix(int32_t p) {
  memset(nborpix, 0, sizeof nborpix);
  if (p < 1) return;
  int32_t x0 = 0, x1 = mapw - 1, y0 = 0, y1 = maph - 1;
  if (nborboxeson && p < MAXLANDS) {
    x0 = nborboxes[p].x0, x1 = nborboxes[p].x1, y0 = nborboxes[p].y0, y1 = nborboxes[p].y1;
  }
  int32_t lastseen = -1;
  for (int32_t y = y0; y <= y1; y++) {
    // After more than five rows without the province the scan ends: last seen in row 40, it stops
    // at row 46. With north-south wrap a province can lie at both the top and the bottom, so the
    // gap proves nothing there.
    if (!wrapns && lastseen >= 0 && y > lastseen + 5) break;
    const int64_t row = (int64_t)y * mapw;
    // With x0 5 in row 2 the start moves to 6, and with x0 4 in row 3 to 5, so x and y are both
    // even or both odd.
    int32_t x = x0 + ((x0 - y % 2) & 1);  // the checkerboard: x of the row's parity
    for (; x <= x1; x += 2) {
      if (ownermap[row + x] != p) continue;
      lastseen = y;
      nborcount(p, x, y);
    }
  }
}

void rmgnbors(int32_t showprogress) {
  const int32_t n = landcount;
  for (int32_t l = 0; l <= n && l < MAXLANDS; l++) {
    memset(landgeo[l].nbr, 0, sizeof landgeo[l].nbr);
    memset(landgeo[l].nbrspec, 0, sizeof landgeo[l].nbrspec);
  }
  nborfindboxes();
  nborboxeson = 1;
  for (int32_t p = 1; p <= n; p++) {
    killfilecheck();
    if (showprogress) rmgprogress(100 * p / n, "Finding all neighbors");
    countnborpix(p);
    int32_t found = 0;
    for (int32_t q = 1; q <= n; q++) {
      // Fewer than five contacts make no link. Both directions are added at once, because the
      // count from q samples other pixels and might fall on the other side of the limit.
      if (nborpix[q] < 5) continue;
      dbgprintf3("  nbor %d-%d  %d pix\n", p, q, nborpix[q]);
      addnbor(p, q);
      addnbor(q, p);
      found++;
    }
    dbgprintf2("  Nbors for %d = %d\n", p, found);
  }
  for (int32_t p = 1; p <= n; p++) {
    if (!(landgeo[p].terrain & TER_CAVE)) continue;
    killfilecheck();
    if (showprogress) rmgprogress(100 * p / n, "Fixing Cave Mountains");
    // Counted again because nborpix still holds the last province of the first pass.
    countnborpix(p);
    for (int32_t i = 0; i < MAXNBR && landgeo[p].nbr[i] >= 1; i++) {
      const int32_t q = landgeo[p].nbr[i];
      if (landgeo[q].terrain & (TER_CAVE | TER_SEA)) continue;
      const float part = (float)nborpix[q] / capdist;
      // With capdist 40 a land neighbour needs more than 12 contacts to be marked.
      if ((float)nborpix[q] > 0.3f * capdist) {
        dbgprintf("  cave edgemount part %f\n", (double)part);
        landgeo[q].terrain |= TER_BORDERMOUNT;
      } else {
        dbgprintf("  no cave edgemount part %f\n", (double)part);
      }
    }
  }
  nborboxeson = 0;
  shufflelands(-1, 0);
  int32_t first = 1;
  for (int32_t p = nextshuffledland(); p >= 1; p = nextshuffledland()) {
    if (!(landgeo[p].terrain & TER_CAVE)) continue;
    int32_t target = random(100) < 20 ? dn(4) : dn(3);
    if (first) target++;
    first = 0;
    dbgprintf2("  reducing nbors lnr %d, %d -> %d\n", p, countnbors(p), target);
    // A draw that hits another cave uses up a try without removing anything. The limit of 20 ends
    // the loop for a cave whose neighbours are mostly caves, which may then keep more links than
    // its target.
    for (int32_t tries = 0; countnbors(p) > target && tries < 20; tries++) {
      const int32_t q = landgeo[p].nbr[random(countnbors(p))];
      if (landgeo[q].terrain & TER_CAVE) continue;
      removenbor(p, q);
      removenbor(q, p);
    }
  }
}

// The pixel at depth k from an edge along line i: 0 west, 1 east, 2 north, 3 south.
static uint8_t *edgepixel(int32_t edge, int32_t i, int32_t k, int32_t *x, int32_t *y) {
  *x = edge == 0 ? k : edge == 1 ? mapw - 1 - k : i;
  *y = edge == 2 ? k : edge == 3 ? maph - 1 - k : i;
  // The band can be deeper than a small map, so callers must expect a null pointer.
  if (*x < 0 || *y < 0 || *x >= mapw || *y >= maph) return nullptr;
  return mapimage + ((int64_t)*y * mapw + *x) * 4;
}

void lightedges(int32_t width, int32_t showprogress, int32_t doeastwest, int32_t donorthsouth) {
  if (showprogress) rmgprogress(0, "Illuminating map edges");
  loadsheetfile(SHEET_MAPSTUFF);
  quitif(!sheetloaded(SHEET_MAPSTUFF), "spr_mapstuff was not in memory");
  if (width < 2 || !mapimage) return;
  // A width of 40 gives h 20, q 10, t 30 and step 25; the inner max keeps a tiny width from
  // dividing by zero.
  const int32_t h = width / 2, q = width / 4, t = 3 * width / 4, step = std::max(1, 255 / std::max(q, 1));
  for (int32_t edge = 0; edge < 4; edge++) {
    if (edge < 2 ? !doeastwest : !donorthsouth) continue;
    // a is the depth of the black shading and b that of the fade. Both drift at random from line
    // to line, which makes the rim ragged.
    float a = (float)h, b = (float)h;
    const int32_t lines = edge < 2 ? maph : mapw;
    for (int32_t i = 0; i < lines; i++) {
      const int32_t n = (int32_t)std::max(a, 1.0f);
      for (int32_t k = n; k >= 0; k--) {
        int32_t x, y;
        if (edgepixel(edge, i, k, &x, &y))
          blendpixel(x, y, 0, 0, 0, (int32_t)(255.0f * (1.0f - (float)k / (float)n)));
      }
      const int32_t m = (int32_t)std::max(b, 1.0f);
      int32_t value = 255;
      for (int32_t k = m; k >= 0; k--) {
        // Alpha falls by step towards the edge: with step 25 it is 230 at the inner end and 0 from
        // the eleventh pixel on. Taking the minimum keeps the stronger fade where two edges meet
        // in a corner.
        value -= step;
        int32_t x, y;
        if (uint8_t *p = edgepixel(edge, i, k, &x, &y)) p[3] = (uint8_t)std::min((int32_t)p[3], std::clamp(value, 0, 255));
      }
      a = std::clamp(a + (crandf() - 0.5f) * (float)width * 0.1f, 1.0f, (float)width);
      b = std::clamp(b + (crandf() - 0.5f) * (float)width * 0.1f, (float)q, (float)t);
    }
  }
}
