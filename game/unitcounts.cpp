/*
 * Walks the units that firstlandunit and nextlandunit yield for a place and counts those that pass
 * the filters. mc and tmc differ in their owner test and leave type, place and visibility to
 * counts, with the base type worked out once before the loop. ownertroops makes its own tests.
 */
#include "game/unitcounts.h"
#include "foundation/fatal.h"
#include "game/busycom.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_montypes.h"
#include "gamedata/monsters.h"

namespace {

int32_t placematches(int32_t where, int32_t lnr) {
  if (lnr == MC_ANYWHERE) return 1;
  if (lnr == MC_ONMAP) return where >= 1;
  return where == lnr;
}

// The unit is counted by type, place and visibility; the owner test is the caller's.
int32_t counts(const unitrec &u, int32_t unr, int32_t mnr, int32_t basemnr, int32_t lnr,
               int32_t hidden, int32_t base) {
  // Life and place are tested again for each unit of the walk, so the count doesn't rest on the
  // walk yielding exact matches.
  if (u.hp <= 0 || !placematches(u.lnr, lnr)) return 0;
  if (mnr >= 0) {
    if (base) {
      if (u.mnr < 0 || basemontype(u.mnr) != basemnr) return 0;
    } else if (u.mnr != mnr) {
      return 0;
    }
  }
  if (!hidden) {
    // The type's range is tested first because it indexes mondata.
    if (u.mnr >= 0 && u.mnr <= MAXMNR && (mondata[u.mnr].flags & MF_ILLUSION)) return 0;
    if (isbusycom(unr)) return 0;
  }
  return 1;
}

}  // namespace

int32_t mc(int32_t mnr, int32_t lnr, int32_t owner, int32_t hidden, int32_t base) {
  quitif(mnr < -1 || mnr > MAXMNR, "mc: bad m");
  // A shortcut for an exact type with no living unit. It can't be taken with base set, as units of
  // other types may share the base form.
  if (mnr >= 0 && !base && livingunits(mnr) == 0) return 0;
  int32_t basemnr = mnr >= 0 && base ? basemontype(mnr) : mnr;
  int32_t n = 0;
  for (int32_t i = firstlandunit(lnr); i >= 0; i = nextlandunit(lnr, i)) {
    const unitrec &u = unit[i];
    if (owner != -1 && u.owner != owner) continue;
    n += counts(u, i, mnr, basemnr, lnr, hidden, base);
  }
  return n;
}

int32_t tmc(int32_t mnr, int32_t lnr, int32_t ally, int32_t hidden, int32_t base, int32_t excluded) {
  quitif(mnr < -1 || mnr > MAXMNR, "tmc: bad m");
  if (mnr >= 0 && !base && livingunits(mnr) == 0) return 0;
  int32_t basemnr = mnr >= 0 && base ? basemontype(mnr) : mnr;
  int32_t n = 0;
  for (int32_t i = firstlandunit(lnr); i >= 0; i = nextlandunit(lnr, i)) {
    const unitrec &u = unit[i];
    // The exclusion holds even when ally is -1; a negative excluded leaves out nobody.
    if (excluded >= 0 && u.owner == excluded) continue;
    if (ally != -1 && !allied(u.owner, ally)) continue;
    n += counts(u, i, mnr, basemnr, lnr, hidden, base);
  }
  return n;
}

int32_t ownertroops(int32_t lnr) {
  quitif(lnr < 0 || lnr > MAXLNR, "ownertroops: bad lnr");
  int32_t owner = land[lnr].owner, n = 0;
  for (int32_t i = firstlandunit(lnr); i >= 0; i = nextlandunit(lnr, i)) {
    const unitrec &u = unit[i];
    if (u.hp > 0 && u.lnr == lnr && u.owner == owner && !isbusycom(i)) n++;
  }
  return n;
}
