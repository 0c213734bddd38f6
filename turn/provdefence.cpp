/*
 * Raises or lowers province defence one point per call and settles the gold with the nation.
 * buydefence and selldefence first ask defenceplus and defenceminus, which both rest on candefend,
 * so a refused call changes neither land nor gold.
 */
#include "turn/provdefence.h"

#include <algorithm>

#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/rules_alliance.h"
#include "game/rules_prices.h"

namespace {

enum { NA_DEFENCEPASTPOP = 290 };  // with a fort, defence is not capped by the population

}  // namespace

int32_t candefend(int32_t n, int32_t lnr) {
  return n >= 0 && n < MAXKINGDOMS && lnr >= 0 && lnr <= MAXLNR && land[lnr].owner == n &&
         land[lnr].fortowner == n;
}

int32_t defencelimit(int32_t n, int32_t lnr) {
  if (!candefend(n, lnr)) return 0;
  const landrec &l = land[lnr];
  if (natattr(n, NA_DEFENCEPASTPOP) > 0 && l.fort > 0) return MAXDEFENCE;
  return std::min<int32_t>(l.population, MAXDEFENCE);
}

int32_t defenceplus(int32_t n, int32_t lnr) {
  if (!candefend(n, lnr)) return 0;
  const int32_t d = land[lnr].defence;
  if (kingdom[n].gold <= d || d >= defencelimit(n, lnr)) return 0;
  return 1;
}

// defence2 is the floor for selling: with defence 12 and defence2 10, two points can go.
int32_t defenceminus(int32_t n, int32_t lnr) {
  return candefend(n, lnr) && land[lnr].defence > 0 && land[lnr].defence > land[lnr].defence2;
}

int32_t buydefence(int32_t n, int32_t lnr) {
  if (!defenceplus(n, lnr)) return 0;
  landrec &l = land[lnr];
  // Raised before pricing, while selldefence prices before lowering, so buying level 11 and
  // selling it back both use the value of level 11.
  l.defence++;
  kingdom[n].gold -= defencevalue(lnr, l.defence);
  return 1;
}

int32_t selldefence(int32_t n, int32_t lnr) {
  if (!defenceminus(n, lnr)) return 0;
  landrec &l = land[lnr];
  kingdom[n].gold += defencevalue(lnr, l.defence);
  l.defence--;
  return 1;
}
