// The depth-first search with a shrinking bound that landdist replaces, as
// a reference for its answers and its speed. Walks stop at the first entry
// outside 1..landcount, as landdist's do.
#pragma once
#include <cstdint>

#include "game/records_land.h"
#include "worldmap/nbors.h"

namespace landdistref {

inline int32_t bound;

inline int32_t rec(int32_t cur, int32_t b, int32_t depth, int32_t prev, int32_t prev2) {
  if (depth >= bound) return FARAWAY;
  const landgeorec &g = landgeo[cur];
  for (int32_t i = 0; i < MAXNBR && isnborvalue(g.nbr[i]); i++)
    if (g.nbr[i] == b) return depth + 1;
  int32_t best = FARAWAY;
  for (int32_t i = 0; i < MAXNBR && isnborvalue(g.nbr[i]); i++) {
    const int32_t n = g.nbr[i];
    if (n == prev || n == prev2) continue;
    const int32_t d = rec(n, b, depth + 1, cur, prev);
    if (d < best) best = d;
    if (best < bound) bound = best;
  }
  return best;
}

inline int32_t landdist(int32_t a, int32_t b) {
  bound = LANDDISTMAX;
  return rec(a, b, 0, 0, 0);
}

inline int32_t thronedist(int32_t a) {
  int32_t best = FARAWAY;
  for (int32_t v = 1; v <= landcount && best >= 2; v++) {
    if (v == a || !(land[v].lflags & LF_VPMASK)) continue;
    const int32_t d = landdist(v, a);
    if (d < best) best = d;
  }
  return best;
}

}  // namespace landdistref
