/*
 * Collects the indexes of matching units or provinces into a global array and mixes them, after
 * which the next functions hand them out one by one until -1. There is one list for units and one
 * for provinces, so a second shuffleunits call during a walk replaces the list being walked.
 * Entries are fixed when the list is built: a unit that dies afterwards is still handed out.
 */
#include "host/shuffle.h"

#include "foundation/random.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_links.h"

int32_t shuffledunits[MAXUNITS];
shufflelist unitshuffle = {-1, 0};
int32_t shuffledlands[MAXLANDS];
shufflelist landshuffle = {-1, 0};

namespace {

void shuffle(int32_t *entries, shufflelist &l) {
  for (int32_t i = 0; i <= l.last; i++) {
    // One draw for each entry, from the whole list; changing the number of draws would shift the
    // results of later ones.
    int32_t j = random(l.last + 1);
    int32_t t = entries[i];
    entries[i] = entries[j];
    entries[j] = t;
  }
}

int32_t next(const int32_t *entries, shufflelist &l) {
  if (l.cursor > l.last) return -1;
  return entries[l.cursor++];
}

}  // namespace

int32_t shuffleunits(int32_t owner, int32_t lnr, int32_t comsonly, int32_t includedead) {
  unitshuffle.last = -1;
  unitshuffle.cursor = 0;
  for (int32_t i = 0; i <= highestunit && i < MAXUNITS; i++) {
    const unitrec &u = unit[i];
    if (owner != -1 && u.owner != owner) continue;
    if (lnr != -1 && u.lnr != lnr) continue;
    if (!includedead && u.hp < 1) continue;
    if (comsonly && u2c(i) < 0) continue;
    shuffledunits[++unitshuffle.last] = i;
  }
  shuffle(shuffledunits, unitshuffle);
  return unitshuffle.last + 1;
}

int32_t nextshuffledunit() { return next(shuffledunits, unitshuffle); }

int32_t shufflelands(int32_t owner, int32_t fortonly) {
  landshuffle.last = -1;
  landshuffle.cursor = 0;
  for (int32_t l = 1; l <= landcount && l < MAXLANDS; l++) {
    // Either kind of ownership is enough, so a besieged province is listed for both sides.
    if (owner != -1 && land[l].owner != owner && land[l].fortowner != owner) continue;
    if (fortonly && land[l].fort < 1) continue;
    shuffledlands[++landshuffle.last] = l;
  }
  shuffle(shuffledlands, landshuffle);
  return landshuffle.last + 1;
}

int32_t nextshuffledland() { return next(shuffledlands, landshuffle); }
