/*
 * Turns the finished land records into the text of a map file, builds it whole in memory and saves
 * it with one call. The link lists and the list of border mountains give the neighbour counts;
 * these, with contsize and the river links, decide which provinces are closed to starts. Writing
 * also changes terrain flags in the land records themselves. The wrap bits come from gameinfo,
 * which CreateRandomMap sets in its last step, so generation has to be complete first.
 */
#include "mapgen/mapfilewrite.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "game/provlinks.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "mapgen/capitals.h"
#include "mapgen/randommap.h"
#include "mapgen/rmglog.h"
#include "mapgen/workmap.h"
#include "worldmap/startpos.h"

namespace {

void mfappend(std::string &s, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// One call adds at most 599 characters; vsnprintf cuts longer text, its closing newline included.
void mfappend(std::string &s, const char *fmt, ...) {
  char buf[600];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  s += buf;
}

int32_t mfsea(int32_t l) { return (landgeo[l].terrain & TER_SEA) != 0; }

// The neighbour list ends at its first entry below 1. The sea argument is compared with the result
// of mfsea, so it must be exactly 0 or 1.
int32_t mfnbors(int32_t l, int32_t sea) {
  int32_t n = 0;
  const landgeorec &g = landgeo[l];
  for (int32_t i = 0; i < MAXNBR && g.nbr[i] >= 1; i++) {
    const int32_t q = g.nbr[i];
    if (q == l || q > MAXLNR || mfsea(q) != sea || ismountborder(l, q)) continue;
    n++;
  }
  return n;
}

// Counts river links whatever lies across them, without the land, sea and mountain tests of
// mfnbors.
int32_t rivernbors(int32_t l) {
  int32_t n = 0;
  const landgeorec &g = landgeo[l];
  for (int32_t i = 0; i < MAXNBR && g.nbr[i] >= 1; i++)
    if (g.nbrspec[i] & BORDER_RIVER) n++;
  return n;
}

}  // namespace

// highmountborder is the index of the last pair in use and -1 for an empty list, hence the
// inclusive bound.
int32_t ismountborder(int32_t a, int32_t b) {
  for (int32_t i = 0; i <= highmountborder && i < MOUNTBORDERMAX; i++)
    if ((mountborders[i][0] == a && mountborders[i][1] == b) || (mountborders[i][0] == b && mountborders[i][1] == a))
      return 1;
  return 0;
}

int32_t LandNbors(int32_t l) {
  quitif(l > MAXLNR, "LandNbors: bad lnr");
  return l < 0 ? 0 : mfnbors(l, 0);
}

int32_t SeaNbors(int32_t l) { return l < 0 || l > MAXLNR ? 0 : mfnbors(l, 1); }

float mapzoomhint() {
  const int32_t n = landcount;
  if (n < 2) return 1.0f;  // no distance between centres to go by
  std::vector<int64_t> d((size_t)n + 1, 0);
  for (int32_t i = 1; i <= n; i++) {
    int64_t best = 999999;
    for (int32_t j = 1; j <= n; j++) {
      if (j == i) continue;
      const int64_t dx = landgeo[i].x - landgeo[j].x, dy = landgeo[i].y - landgeo[j].y;
      best = std::min(best, dx * dx + dy * dy);
    }
    d[(size_t)i] = best;
  }
  std::sort(d.begin() + 1, d.end());
  // Takes the two ranks just above the lowest fifth of the sorted nearest distances: with 10
  // provinces, d[3] and d[4]. Roots of 30 and 45 give z 37.5 and a hint of 2.0.
  const int32_t k = n / 5;
  const float a = (float)d[(size_t)std::min(k + 1, n - 1)], b = (float)d[(size_t)std::min(k + 2, n)];
  const float z = (sqrtf(a) + sqrtf(b)) / 2.0f;
  dbgprintf("dist %f (%f %f %f)\n", (double)z, (double)sqrtf((float)d[1]), (double)sqrtf((float)d[(size_t)n / 2 + 1]),
            (double)sqrtf((float)d[(size_t)n]));
  return z > 0.0f ? 75.0f / z : 1.0f;
}

int32_t trywritemapfile(const char *path, const char *title, int32_t showprogress) {
  dbgprintf(" Create Map File\n");
  const int32_t n = landcount;
  std::string s;
  s += "--\n-- Random map file for Orvanes 4\n--\n";
  s += "-- Made by the random map generator of Orvanes 4\n";
  s += "-- Maps of your own can be shared with other players\n--\n\n";
  mfappend(s, "#orv2title %s\n", title);
  mfappend(s, "#imagefile %s.rgb\n", title);
  mfappend(s, "#orvversion %d\n", 350);
  switch (gameinfo.wrapmap & 3) {
    case 3: s += "#wraparound\n"; break;
    case 1: s += "#hwraparound\n"; break;
    case 2: s += "#vwraparound\n"; break;
    default: break;
  }
  if (lightground) s += "#maptextcol 0.0 0.0 0.0 1.0\n";
  s += "-- defaultmapzoom is not used in Orvanes 4, but it is here if you want the map for Orvanes 3\n";
  mfappend(s, "#defaultmapzoom %f\n\n", (double)mapzoomhint());
  mfappend(s, "#description \"This is a randomly created map. It has %d provinces and is %d x %d pixels large.\"\n\n",
           n, mapw, maph);
  dbgprintf(" Set nbors\n");
  for (int32_t i = 1; i <= n; i++) {
    const landgeorec &g = landgeo[i];
    for (int32_t k = 0; k < MAXNBR && g.nbr[k] >= 1; k++) {
      const int32_t j = g.nbr[k];
      // A link is written from the list of its lower-numbered province, so a pair comes out once,
      // with that side's border flags.
      if (j <= i) continue;
      // A border mountain without a pass cuts the link in the file.
      if (ismountborder(i, j) && !(g.nbrspec[k] & BORDER_PASS)) continue;
      mfappend(s, "#neighbour %d %d\n", i, j);
      if (g.nbrspec[k]) mfappend(s, "#neighbourspec %d %d %d\n", i, j, (int32_t)g.nbrspec[k]);
    }
  }
  s += "\n";
  if (impassable)
    for (int32_t i = 1; i <= n; i++)
      if (landgeo[i].terrain & TER_MOUNTAIN) landgeo[i].terrain = (landgeo[i].terrain & ~TER_MOUNTAIN) | TER_BORDERMOUNT;
  int32_t marks = 0;
  // These forced marks go into landgeo and are all counted before the next loop, whose quota
  // depends on the count.
  for (int32_t i = 1; i <= n; i++) {
    const int32_t ln = LandNbors(i);
    if (mfsea(i) ? ln + SeaNbors(i) <= 1 : ln <= 1) {
      landgeo[i].terrain |= TER_NOSTART;
      marks++;
    }
  }
  resetcontsize();
  for (int32_t i = 1; i <= n; i++) {
    killfilecheck();
    if (showprogress) rmgprogress(100 * i / n, "Setting terrains");
    uint32_t t = landgeo[i].terrain;
    // Optional closings stop at three quarters of the map: with 100 provinces the 75th mark is
    // still allowed, the 76th not. Marks made in this loop reach the file but not landgeo.
    const int32_t quota = (float)marks < 0.75f * (float)n;
    const int32_t ln = LandNbors(i);
    if (t & TER_NOSTART) {
    } else if (mfsea(i)) {
      if (ln + SeaNbors(i) < 3 && quota) t |= TER_NOSTART, marks++;
    } else if (!(t & TER_CAVE) && ln < 3 && quota) {
      t |= TER_NOSTART, marks++;
    } else if ((float)contsize(i) < 0.2f * (float)rmglandcount && quota) {
      t |= TER_NOSTART, marks++;
    } else if (rivernbors(i) >= ln) {
      // This test ignores the quota. A province with 3 land neighbours is closed once 3 of its
      // links carry a river.
      t |= TER_NOSTART, marks++;
    }
    mfappend(s, "#terrain %d %d\n", i, (int32_t)t);
  }
  s += "\n\n";
  if (showprogress) rmgprogress(0, "Please wait");
  return trysavefile(path, s.data(), (int64_t)s.size());
}

void writemapfile(const char *path, const char *title, int32_t showprogress) {
  if (!trywritemapfile(path, title, showprogress)) failf("Failed to create %s\n", path);
}
