#include "game/tracefort.h"
#include "foundation/fatal.h"
#include "game/records_land.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"

namespace {

enum { NA_SEATRACE = 261 };  // the nation's supply reaches across the sea

// A province is visited when its mark is the walk's number: a new walk
// starts without clearing every mark.
uint32_t visitmark[MAXLANDS];
uint32_t walknr = 1;

// The province itself has what is wanted.
int32_t hasit(int32_t player, int32_t lnr, int32_t wantfort, int32_t wantlab, int32_t ability) {
  const landrec &l = land[lnr];
  if (wantfort && l.fort > 0 && l.fortowner == player) return 1;
  if (wantlab && l.lab && l.fortowner == player) return 1;
  if (ability && landfxsum(lnr, player, ability, 1) > 0) return 1;
  return 0;
}

}  // namespace

int32_t tracefort(int32_t player, int32_t lnr, int32_t wantfort, int32_t wantlab, int32_t ability) {
  if (lnr < 0) return 0;
  quitif(lnr > MAXLNR, "tracefort: bad lnr");
  if (hasit(player, lnr, wantfort, wantlab, ability)) return 1;
  if (++walknr == 0) {
    for (uint32_t &v : visitmark) v = 0;
    walknr = 1;
  }
  return traceland(player, lnr, wantfort, wantlab, ability);
}

int32_t traceland(int32_t player, int32_t lnr, int32_t wantfort, int32_t wantlab, int32_t ability) {
  if (lnr < 0 || player < 0) return 0;
  quitif(lnr > MAXLNR, "traceland: bad lnr");
  if (!allied(land[lnr].owner, player) &&
      !((landgeo[lnr].terrain & TER_SEA) && natattr(player, NA_SEATRACE)))
    return 0;
  if (hasit(player, lnr, wantfort, wantlab, ability)) return 1;
  for (int32_t i = 0; i < MAXNBR; i++) {
    int32_t n = landgeo[lnr].nbr[i];
    if (n < 1) break;
    if (n > MAXLNR || visitmark[n] == walknr) continue;
    visitmark[n] = walknr;
    if (traceland(player, n, wantfort, wantlab, ability) > 0) return 1;
  }
  return 0;
}
