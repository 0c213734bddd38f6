/*
 * Compares a nation with the owners of a province's countryside and fort and keeps the results as
 * flags; complace takes both from a commander's unit and passes them to placeof.
 */
#include "turn/orderplace.h"

#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"

orderplace placeof(int32_t n, int32_t lnr) {
  quitif(lnr < 1 || lnr > MAXLNR, "placeof: bad lnr");
  orderplace p{};
  p.n = n;
  p.lnr = lnr;
  p.o = land[lnr].owner;
  p.f = land[lnr].fortowner;
  p.own = p.o == n && p.f == n;
  p.friendly = allied(p.o, n) && allied(p.f, n);
  p.enemy = !allied(p.o, n) && p.f != n;
  p.besieged = p.o != n && p.f == n;
  p.besieging = !allied(p.f, n) && p.o != p.f;
  return p;
}

orderplace complace(int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "complace: bad cnr");
  int32_t u = com[cnr].unr;
  quitif(u < 0 || u >= MAXUNITS, "complace: bad unr");
  int32_t l = unit[u].lnr;
  // placeof quits on such a number, so the flags stay false and both owners become -1.
  if (l < 1 || l > MAXLNR) {
    orderplace p{};
    p.n = unit[u].owner;
    p.o = p.f = -1;
    return p;
  }
  return placeof(unit[u].owner, l);
}
