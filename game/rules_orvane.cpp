/*
 * Judges a province's orvane by its owner and sign, with the team leader standing in for a kingdom
 * that has one.
 */
#include "game/rules_orvane.h"
#include "foundation/fatal.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"

int32_t friendlyorv(int32_t p, int32_t lnr) {
  if (p < 0 || lnr < 0) return 0;
  quitif(p >= MAXKINGDOMS, "fd bad p");
  quitif(lnr >= MAXLANDS, "fd bad l");
  int32_t t = kingdom[p].teamleader >= 0 ? kingdom[p].teamleader : p;
  const landrec &l = land[lnr];
  if (l.orvowner == t && l.orvane > 0) return 1;
  // A negative orvane counts as foreign even when its owner matches.
  return l.orvane != 0 ? -1 : 0;
}
