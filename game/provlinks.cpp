/*
 * Answers two questions about the province graph: what kind of border joins two neighbours, and
 * how many provinces hang together as one sea or land region, counted by a flood fill over
 * neighbour lists that end at the first 0.
 */
#include "game/provlinks.h"
#include "game/records_land.h"

static int32_t isprov(int32_t p) { return p >= 1 && p <= landcount && p <= MAXLNR; }

int32_t getnborspec(int32_t a, int32_t b) {
  if (!isprov(a) || !isprov(b)) return 0;
  const landgeorec &g = landgeo[a];
  for (int32_t i = 0; i < MAXNBR && g.nbr[i]; i++)
    if (g.nbr[i] == b) return (int16_t)g.nbrspec[i];  // read as signed, so bit 15 makes it negative
  return 0;
}

int32_t contsize(int32_t p) {
  if (!isprov(p)) return 0;
  static uint8_t seen[MAXLANDS];
  static int16_t todo[MAXLANDS];
  for (int32_t i = 0; i <= landcount; i++) seen[i] = 0;
  uint32_t sea = landgeo[p].terrain & TER_SEA;
  int32_t n = 0, top = 0;
  todo[top++] = (int16_t)p;
  seen[p] = 1;
  while (top > 0) {
    int32_t q = todo[--top];
    n++;
    const landgeorec &g = landgeo[q];
    for (int32_t i = 0; i < MAXNBR && g.nbr[i]; i++) {
      int32_t r = g.nbr[i];
      if (!isprov(r) || seen[r] || (landgeo[r].terrain & TER_SEA) != sea) continue;
      seen[r] = 1;
      todo[top++] = (int16_t)r;
    }
  }
  return n;
}
