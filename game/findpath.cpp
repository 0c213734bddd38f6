#include "game/findpath.h"
#include "foundation/fatal.h"
#include "game/records_land.h"
#include "game/rules_alliance.h"
#include "game/rules_move.h"

int16_t aidist[MAXLANDS];

namespace {

// Provinces waiting to be expanded, one list per distance. Every step costs
// at least one hundredth, so the lists are taken in rising order and each
// province is expanded once, at its final distance: the search costs the
// provinces and neighbours it reaches plus one pass over the distances.
enum { NBUCKETS = STEP_NOTALLOWED };
int16_t bhead[NBUCKETS];  // first province waiting at that distance, 0 none
int16_t bnext[MAXLANDS], bprev[MAXLANDS];
int16_t waitat[MAXLANDS];  // distance + 1 it waits at, 0 not waiting

void unqueue(int32_t p) {
  int32_t d = waitat[p] - 1;
  if (bprev[p])
    bnext[bprev[p]] = bnext[p];
  else
    bhead[d] = bnext[p];
  if (bnext[p]) bprev[bnext[p]] = bprev[p];
  waitat[p] = 0;
}

void queue(int32_t p, int32_t d) {
  if (waitat[p]) unqueue(p);
  bprev[p] = 0;
  bnext[p] = bhead[d];
  if (bhead[d]) bprev[bhead[d]] = (int16_t)p;
  bhead[d] = (int16_t)p;
  waitat[p] = (int16_t)(d + 1);
}

int32_t isnbr(int32_t from, int32_t to) {
  for (int32_t i = 0; i < MAXNBR; i++) {
    int32_t n = landgeo[from].nbr[i];
    if (n < 1) break;
    if (n == to) return 1;
  }
  return 0;
}

int32_t result(int32_t *ok, int32_t okv, int32_t r) {
  if (ok) *ok = okv;
  return r;
}

}  // namespace

void ai_setdist(int32_t knr, int32_t lnr, int32_t flags, int32_t d, int32_t limit) {
  quitif(lnr < 0 || lnr > MAXLNR, "ai_setdist: bad lnr");
  if (d > INT16_MAX) d = INT16_MAX;
  if (d < INT16_MIN) d = INT16_MIN;
  aidist[lnr] = (int16_t)d;
  const int32_t bound = limit < NBUCKETS ? limit : NBUCKETS;
  if (d < 0 || d >= bound) return;
  queue(lnr, d);
  for (int32_t cur = d; cur < bound; cur++) {
    while (bhead[cur]) {
      int32_t p = bhead[cur];
      unqueue(p);
      for (int32_t i = 0; i < MAXNBR; i++) {
        int32_t n = landgeo[p].nbr[i];
        if (n < 1) break;
        if (n > MAXLNR) continue;
        int32_t nd = cur + osmc(knr, p, n, (uint32_t)flags);
        if (aidist[n] <= nd) continue;
        aidist[n] = (int16_t)nd;
        if (nd < bound) queue(n, nd);
      }
    }
  }
}

int32_t findpath(int32_t knr, int32_t from, int32_t to, int32_t flags, int32_t *ok, int32_t *dist) {
  if (dist) *dist = STEP_NOTALLOWED;
  if (to == from || to < 1) return result(ok, 0, 0);
  // Provinces outside the map have no distance to read.
  if (to > landcount || to > MAXLNR || from < 1 || from > landcount || from > MAXLNR)
    return result(ok, 0, 0);
  const uint32_t need = (landgeo[to].terrain & TER_SEA) ? MV_SEA : MV_LAND;
  if (!(flags & need)) return result(ok, 0, 0);
  const int32_t points = flags & MV_POINTS;
  if (points == 0) return result(ok, 0, 0);
  // Only fliers and teleporters pass through hostile land to a hostile target.
  if (!allied(land[to].owner, knr) && !(flags & (MV_FLY | MV_TELEPORT)) && !isnbr(from, to))
    return result(ok, 0, 0);

  for (int32_t i = 1; i <= landcount; i++) aidist[i] = STEP_NOTALLOWED;
  ai_setdist(knr, to, flags, 0, FINDPATHLIMIT);
  int32_t okv = aidist[from] <= 100;
  if (aidist[from] >= FINDPATHTOOFAR) return result(ok, 0, 0);

  int32_t best = STEP_NOTALLOWED, bestland = 0;
  for (int32_t i = 0; i < MAXNBR; i++) {
    int32_t n = landgeo[from].nbr[i];
    if (n < 1) break;
    if (n > MAXLNR) continue;
    if (aidist[n] < best) {
      best = aidist[n];
      bestland = n;
    }
  }
  if (dist) *dist = best;
  dbgprintf3("  findpath from %d to %d... distance %d ms 0x%x (speed %d) bestland %d ok %d aidist[src] %d\n",
             from, to, best, (unsigned)flags, points, bestland, okv, aidist[from]);
  return result(ok, okv, bestland);
}

int32_t passablestep(int32_t from, int32_t to, int32_t flags) {
  if (to < 1 || to > MAXLNR) return 0;
  const uint32_t need = (landgeo[to].terrain & TER_SEA) ? MV_SEA : MV_LAND;
  if (!(flags & need)) return 0;
  if (from < 1) return 1;
  return osmc(-1, from, to, (uint32_t)flags) <= 100;
}

int32_t aistepcost(int32_t knr, int32_t from, int32_t to, int32_t flags) {
  return osmc(knr, from, to, (uint32_t)flags);
}
