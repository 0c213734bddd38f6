/*
 * Sums what a province's fort and its additions give in defence, administration, supply and flags,
 * prices a fort type for a nation and picks its starting type. The sums share one walk over the
 * type table, fort first, then the addition slots. Administration, supply and flags read the
 * standing fort and stay 0 without one. Defence takes the fort type from its caller, so it can
 * also value a type that is not built there.
 */
#include "game/rules_forts.h"
#include "foundation/fatal.h"
#include "game/enchantments.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/rules_alliance.h"
#include "gamedata/forts.h"

namespace {

enum { EN_FORTDEF = 69 };  // local enchantment: the walls hold a thousand times over
enum { NA_FORTERA = 264, NA_FORTCOST = 265 };
enum { FORTADDITIONS = 8 };

bool validfort(int32_t f) { return f > 0 && f < FORTROWS; }

// The fort of the province and every addition, up to the first empty slot;
// types outside the table count as nothing.
template <class F>
void eachpart(int32_t lnr, int32_t fort, F f) {
  if (validfort(fort)) f(fortdata[fort]);
  if (lnr < 0 || lnr > MAXLNR) return;
  const landrec &l = land[lnr];
  for (int32_t i = 0; i < FORTADDITIONS && l.fortopts[i] != 0; i++)
    if (validfort(l.fortopts[i])) f(fortdata[l.fortopts[i]]);
}

int32_t provfort(int32_t lnr) { return lnr >= 0 && lnr <= MAXLNR ? land[lnr].fort : 0; }

}  // namespace

int32_t fortcost(int32_t nation, int32_t fort) {
  quitif(nation < 0 || fort < 0 || fort >= FORTROWS, "fortcost");
  // The attribute is a percentage on top of 100: at -20 a cost of 1000 becomes 80 * 1000 / 100 =
  // 800.
  return (100 + natattr(nation, NA_FORTCOST)) * fortdata[fort].cost / 100;
}

int32_t fortdef(int32_t fort, int32_t lnr) {
  quitif(fort < 0 || fort >= FORTROWS, "fortdef");
  int32_t d = 0;
  eachpart(lnr, fort, [&](const fortrow &r) { d += r.defence; });
  // A flat 1000 on top of the sum, not a factor.
  if (lnr >= 0 && lnr <= MAXLNR && findench(EN_FORTDEF, lnr, -1) >= 0) d += 1000;
  return d;
}

int32_t fortadmin(int32_t lnr) {
  int32_t a = 0;
  if (provfort(lnr)) eachpart(lnr, provfort(lnr), [&](const fortrow &r) { a += r.admin; });
  return a;
}

int32_t fortsupply(int32_t lnr) {
  int32_t s = 0;
  if (provfort(lnr)) eachpart(lnr, provfort(lnr), [&](const fortrow &r) { s += r.supply; });
  return s;
}

uint32_t fortflags(int32_t lnr) {
  uint32_t f = 0;
  if (provfort(lnr)) eachpart(lnr, provfort(lnr), [&](const fortrow &r) { f |= r.flags; });
  return f;
}

int32_t startfort(int32_t nation, int32_t lnr) {
  int32_t e = getnatattr(nation, NA_FORTERA, -1, 0);
  // An answer of -1 leaves the choice to the era of the game.
  if (e == -1) e = gameinfo.era;
  bool sea = lnr >= 0 && lnr <= MAXLNR ? (landgeo[lnr].terrain & TER_SEA) != 0
                                       : lnr == -1 && watnation(nation);
  if (sea) return e < 1 ? FT_KELPPALISADES : e == 1 ? FT_KELPFORTRESS : FT_BASALTCASTLE;
  return e < 1 ? FT_PALISADES : e == 1 ? FT_FORTRESS : e == 2 ? FT_CASTLE : FT_CITADEL;
}
