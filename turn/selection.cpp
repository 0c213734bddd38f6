#include "turn/selection.h"

#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_recruit.h"
#include "magic/aging.h"
#include "turn/orders.h"

int32_t selcoms[MAXSELCOMS];
int32_t selcomlast = -1;
int32_t tokencolumns = 5, tokenrows = 4;

namespace {

int32_t bodyof(int32_t c) {
  if (c < 0 || c >= MAXCOMS) return -1;
  int32_t u = com[c].unr;
  return u >= 0 && u < MAXUNITS ? u : -1;
}

int32_t lastcom() { return highestcom < MAXCOMS ? highestcom : MAXCOMS - 1; }

bool living(int32_t c, int32_t nation, int32_t lnr) {
  int32_t u = bodyof(c);
  return u >= 0 && unit[u].hp > 0 && unit[u].owner == nation && unit[u].lnr == lnr;
}

void clearselection() { selcomlast = -1; }

}  // namespace

int32_t firstselcom() { return selcomlast >= 0 ? selcoms[0] : -1; }

int32_t selcomindex(int32_t cnr) {
  for (int32_t i = 0; i <= selcomlast; i++)
    if (selcoms[i] == cnr) return i;
  return -1;
}

int32_t selectcom(int32_t cnr) {
  int32_t i = selcomindex(cnr);
  if (i >= 0) return i;
  int32_t u = bodyof(cnr);
  if (u >= 0 && getunitfx(u, FX_ORDERFROZEN, 1) >= 1) return -1;
  if (selcomlast >= MAXSELCOMS - 1) return -1;
  selcoms[++selcomlast] = cnr;
  return -1;
}

void selectarmy(int32_t nation, int32_t lnr, int32_t armynr) {
  if (armynr == 0) return;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c))
    if (living(c, nation, lnr) && com[c].follow == armynr) selectcom(c);
}

int32_t selectonly(int32_t cnr) {
  clearselection();
  int32_t u = bodyof(cnr);
  if (u < 0) return -1;
  int32_t r = selectcom(cnr);
  if (com[cnr].follow != 0) selectarmy(unit[u].owner, unit[u].lnr, com[cnr].follow);
  else com[cnr].follow = static_cast<int16_t>(getfreearmynr(unit[u].owner));
  return r;
}

int32_t selectsimilar(int32_t cnr, int32_t mode) {
  clearselection();
  int32_t u = bodyof(cnr);
  if (u < 0) return -1;
  const int32_t nation = unit[u].owner, lnr = unit[u].lnr;
  const int16_t army = static_cast<int16_t>(getfreearmynr(nation));
  int32_t r = -1;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    if (!living(c, nation, lnr)) continue;
    if (mode == 1 && unit[com[c].unr].mnr != unit[u].mnr) continue;
    if (mode == 2 && !samemagic(c, cnr)) continue;
    com[c].follow = army;
    r = selectcom(c);
  }
  return r;
}

void deselectcom(int32_t cnr) {
  int32_t i = selcomindex(cnr);
  if (i < 0) return;
  for (; i < selcomlast; i++) selcoms[i] = selcoms[i + 1];
  selcomlast--;
}

int32_t selarmynr() {
  for (int32_t i = 0; i <= selcomlast; i++) {
    int32_t c = selcoms[i];
    if (c >= 0 && c < MAXCOMS && com[c].follow != 0) return com[c].follow;
  }
  return 0;
}

void dropfollow(int32_t nation, int32_t armynr, int32_t lnr) {
  for (int32_t c = 0; c <= lastcom(); c++) {
    int32_t u = bodyof(c);
    if (u >= 0 && unit[u].owner == nation && com[c].follow == armynr && unit[u].lnr != lnr) com[c].follow = 0;
  }
}

void dropfollows() {
  for (int32_t c = 0; c <= lastcom(); c++) {
    int32_t u = bodyof(c);
    if (u < 0) continue;
    if (unit[u].lnr < 1) com[c].follow = 0;
    else if (com[c].follow != 0) dropfollow(unit[u].owner, com[c].follow, unit[u].lnr);
  }
}

int32_t comonpage(int32_t cnr, int32_t first) {
  int32_t u = bodyof(cnr);
  if (u < 0 || unit[u].lnr < 1) return -1;
  const int32_t nation = unit[u].owner, lnr = unit[u].lnr;
  int32_t p = 0;
  for (int32_t c = 0; c <= cnr; c++) {
    int32_t b = bodyof(c);
    if (b >= 0 && unit[b].owner == nation && unit[b].lnr == lnr) p++;
  }
  return p > first && p <= first + tokencolumns * tokenrows ? 1 : 0;
}

int32_t idlecom(int32_t cnr) {
  int32_t u = bodyof(cnr);
  if (u < 0 || unit[u].lnr < 1 || unit[u].lnr > MAXLNR) return 0;
  const comrec &c = com[cnr];
  if (c.host_order == ORD_DEFEND && allied(land[unit[u].lnr].fortowner, unit[u].owner)) return 1;
  return c.host_order == ORD_SNEAK && c._a1 < 1 ? 1 : 0;
}
