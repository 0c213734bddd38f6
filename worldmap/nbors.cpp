/*
 * Edits and searches the neighbour lists in landgeo. A list is packed from the front and ends at
 * the first value below 1 or when its slots run out. The border bits in nbrspec sit in the same
 * slot as their neighbour, so an edit has to move both. addnbor and removenbor change one
 * direction, changespec both. landdist searches the lists breadth first, and thronedist builds on
 * it.
 */
#include "worldmap/nbors.h"

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_land.h"

static int32_t ismapprov(int32_t p) { return p >= 1 && p <= MAPMAXLNR; }

int32_t isnborvalue(int32_t v) { return v >= 1 && v <= landcount && v <= MAPMAXLNR; }

void addnbor(int32_t a, int32_t b) {
  if (!ismapprov(a) || !ismapprov(b)) return;
  landgeorec &g = landgeo[a];
  for (int32_t i = 0; i < MAXNBR; i++) {
    if (g.nbr[i] == b) return;
    if (g.nbr[i] < 1) {
      g.nbr[i] = (int16_t)b;
      g.nbrspec[i] = 0;
      // Ends the list behind the new entry, so left-over values there do not come back as
      // neighbours.
      if (i < MAXNBR - 1) g.nbr[i + 1] = 0;
      return;
    }
  }
}

int32_t countnbors(int32_t a) {
  if (a < 0 || a >= MAXLANDS) return 0;
  int32_t n = 0;
  while (n < MAXNBR && landgeo[a].nbr[n] >= 1) n++;
  return n;
}

void removenbor(int32_t a, int32_t b) {
  if (ismapprov(a) && ismapprov(b)) {
    landgeorec &g = landgeo[a];
    for (int32_t i = 0; i < MAXNBR && g.nbr[i] >= 1; i++) {
      if (g.nbr[i] != b) continue;
      // Closes the gap, as a walk would otherwise end there: removing 9 from 5, 9, 12 leaves 5,
      // 12, 0.
      for (int32_t j = i; j < MAXNBR - 1; j++) {
        g.nbr[j] = g.nbr[j + 1];
        g.nbrspec[j] = g.nbrspec[j + 1];
      }
      g.nbr[MAXNBR - 1] = 0;
      g.nbrspec[MAXNBR - 1] = 0;
      return;
    }
  }
  dbgprintf("removenbor %d - %d failed\n", a, b);
}

// The slot of b in a's list, -1 when not listed.
static int32_t nborslot(int32_t a, int32_t b) {
  if (a < 0 || a >= MAXLANDS) return -1;
  const landgeorec &g = landgeo[a];
  for (int32_t i = 0; i < MAXNBR && g.nbr[i] >= 1; i++)
    if (g.nbr[i] == b) return i;
  return -1;
}

static void changespec(int32_t a, int32_t b, int32_t kind, int32_t set) {
  if (a < 0 || b < 0) return;
  // Each direction is looked up on its own; one that is not listed is skipped and the other still
  // changes.
  const int32_t sides[2][2] = {{a, b}, {b, a}};
  for (const auto &s : sides) {
    int32_t i = nborslot(s[0], s[1]);
    if (i < 0) continue;
    uint16_t &k = landgeo[s[0]].nbrspec[i];
    k = set ? (uint16_t)(k | kind) : (uint16_t)(k & ~kind);
  }
}

void setnborspec(int32_t a, int32_t b, int32_t kind) { changespec(a, b, kind, 1); }
void clrnborspec(int32_t a, int32_t b, int32_t kind) { changespec(a, b, kind, 0); }

int32_t randomnbor(int32_t a, int32_t withsea) {
  if (!isnborvalue(a)) return -1;
  int32_t pick[MAXNBR], n = 0;
  const landgeorec &g = landgeo[a];
  for (int32_t i = 0; i < MAXNBR && isnborvalue(g.nbr[i]); i++) {
    if (!withsea && (landgeo[g.nbr[i]].terrain & TER_SEA)) continue;
    pick[n++] = g.nbr[i];
  }
  if (n == 0) return -1;
  return pick[random(n)];
}

// A breadth-first search bounded to six steps gives what the depth-first
// search with its shrinking bound gives, without its growth on dense maps:
// the first layer that lists b is the shortest way. a itself is never
// entered again, so landdist(a, a) is the shortest way out and back.
int32_t landdist(int32_t a, int32_t b) {
  if (!isnborvalue(a) || !isnborvalue(b)) return FARAWAY;
  static uint32_t seen[MAXLANDS];
  static uint32_t stamp;
  static int16_t layer[2][MAXLANDS];
  // Raising the stamp empties seen without clearing it on each call. When it wraps round to 0, old
  // marks could match again, so they are wiped once.
  if (++stamp == 0) {
    for (uint32_t &s : seen) s = 0;
    stamp = 1;
  }
  int32_t cur = 0, ncur = 1;
  layer[0][0] = (int16_t)a;
  seen[a] = stamp;
  for (int32_t depth = 0; depth < LANDDISTMAX && ncur > 0; depth++) {
    int32_t nnext = 0;
    for (int32_t k = 0; k < ncur; k++) {
      const landgeorec &g = landgeo[layer[cur][k]];
      for (int32_t i = 0; i < MAXNBR && isnborvalue(g.nbr[i]); i++)
        if (g.nbr[i] == b) return depth + 1;
    }
    // The neighbours of provinces five steps away have now been compared with b, which covers six
    // steps; a further layer would go unused.
    if (depth + 1 == LANDDISTMAX) break;
    for (int32_t k = 0; k < ncur; k++) {
      const landgeorec &g = landgeo[layer[cur][k]];
      for (int32_t i = 0; i < MAXNBR && isnborvalue(g.nbr[i]); i++) {
        int32_t n = g.nbr[i];
        if (seen[n] == stamp) continue;
        seen[n] = stamp;
        layer[1 - cur][nnext++] = (int16_t)n;
      }
    }
    cur = 1 - cur;
    ncur = nnext;
  }
  return FARAWAY;
}

int32_t thronedist(int32_t a) {
  int32_t best = FARAWAY;
  // One step is the least landdist can give, so the search ends there instead of visiting the
  // remaining provinces.
  for (int32_t v = 1; v <= landcount && v <= MAPMAXLNR && best >= 2; v++) {
    if (v == a || !(land[v].lflags & LF_VPMASK)) continue;
    int32_t d = landdist(v, a);
    if (d < best) best = d;
  }
  return best;
}

float provdist(int32_t a, int32_t b) {
  quitif(a < 1 || b < 1 || a >= MAXLANDS || b >= MAXLANDS, "bad provdist");
  float dx = (float)(landgeo[a].x - landgeo[b].x), dy = (float)(landgeo[a].y - landgeo[b].y);
  // Left squared: centres at 0,0 and 3,4 give 25, not 5, so a limit compared with it must be
  // squared too.
  return dx * dx + dy * dy;
}
