#include "turn/transfer.h"

#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_leadership.h"
#include "game/rules_links.h"
#include "game/rules_morale.h"
#include "game/rules_predicates.h"
#include "game/rules_squads.h"
#include "game/squads.h"
#include "gamedata/monsters.h"
#include "turn/movecheck.h"
#include "turn/orders.h"
#include "game/squadunits.h"

int32_t selunits[MAXSELUNITS];
int32_t selunitlast = -1;

namespace {

// Settings of the squad the last selected unit came from, for a new squad.
struct squadsettings {
  int32_t order, target, x, y, formation;
};
squadsettings remembered = {0, 0, 0, 0, 0};

int32_t sqkey[SQLOOKUP];
int32_t sqsize[SQLOOKUP];
int32_t sqcount[SQLOOKUP];

bool isunitnr(int32_t unr) { return unr >= 0 && unr < MAXUNITS; }

void remembersquad(int32_t unr) {
  remembered = {0, 0, 0, 0, 0};
  int32_t s = unit[unr].snr;
  if (s == -1) return;
  int32_t c = findsquadcom(s);
  if (c < 0) return;
  const comrec &cm = com[c];
  int32_t k = lastsquadslot;
  remembered = {cm.sord[k], cm.starg[k], cm.sxpos[k], cm.sypos[k], cm.sqstate[k]};
}

// The sneaking commander's order once a unit that cannot sneak joins him,
// and any move his army can no longer make.
void fixmoveorder(int32_t cnr, int32_t unr) {
  comrec &c = com[cnr];
  const unitrec &u = unit[unr];
  if (c.host_order == ORD_SNEAK && getstealth(unr) < 1) {
    bool home = u.lnr >= 0 && u.lnr < MAXLANDS && land[u.lnr].owner == u.owner;
    c.host_order = home && c._a1 >= 1 && c._a1 != u.lnr ? ORD_MOVE : ORD_DEFEND;
  }
  switch (c.host_order) {
    case ORD_MOVE:
    case ORD_SNEAK:
    case ORD_MOVEPATROL:
    case ORD_RAID:
    case ORD_SNEAKATTACK:
      if (c._a1 >= 1 && !mapmove(cnr, c._a1, 0)) c.host_order = ORD_DEFEND;
      break;
    default:
      break;
  }
}

}  // namespace

int32_t selunitindex(int32_t unr) {
  if (unr < 0) return -1;
  for (int32_t i = 0; i <= selunitlast; i++)
    if (selunits[i] == unr) return i;
  return -1;
}

int32_t selunitcount() {
  int32_t n = 0;
  for (int32_t i = 0; i <= selunitlast; i++) n += selunits[i] != -1;
  return n;
}

int32_t selectunit(int32_t unr) {
  if (!isunitnr(unr) || unit[unr].home == -2) return -1;
  int32_t old = selunitindex(unr);
  if (old >= 0) return old;
  int32_t i = 0;
  while (i <= selunitlast && selunits[i] != -1) i++;
  if (i >= MAXSELUNITS) return -1;
  selunits[i] = unr;
  if (i > selunitlast) selunitlast = i;
  remembersquad(unr);
  return i;
}

void deselectunit(int32_t unr) {
  int32_t i = selunitindex(unr);
  if (i < 0) return;
  selunits[i] = -1;
  while (selunitlast >= 0 && selunits[selunitlast] == -1) selunitlast--;
}

void clearselunits() {
  for (int32_t &s : selunits) s = -1;
  selunitlast = -1;
  remembered = {0, 0, 0, 0, 0};
}

int32_t transferunit(int32_t unr, int32_t cnr, int32_t snr, int32_t keepout) {
  quitif(!isunitnr(unr), "tu1");
  unitrec &u = unit[unr];
  const int32_t old = u.snr;
  setunitsnr(unr, -1);
  int32_t oldcom = old == -1 ? -1 : findsquadcom(old);
  int32_t oldform = oldcom >= 0 ? com[oldcom].sqstate[lastsquadslot] : static_cast<int32_t>(FORM_BOX);
  if (oldcom >= 0) clearcomunits(oldcom);
  bool leader = cnr >= 0 && cnr < MAXCOMS && isunitnr(com[cnr].unr);
  if (leader) clearcomunits(cnr);
  clearsqlookup();
  clearsqcache();

  int32_t made = -1;  // slot of a squad made here
  auto refuse = [&](int32_t result) {
    if (made >= 0) {
      noteledsquad(com[cnr].snr[made], -1);
      com[cnr].snr[made] = -1;
    }
    if (!keepout) setunitsnr(unr, old);
    return result;
  };
  auto transfer = [&]() -> int32_t {
    if (!leader) return 1;
    comrec &c = com[cnr];
    const int32_t cu = c.unr;
    if (unit[cu].lnr != u.lnr) return refuse(0);
    if (snr != -1) {
      int32_t f = firstinsquad(snr);
      if (f >= 0 && unit[f].lnr != u.lnr) return refuse(0);
    }
    if (snr == -1) {
      for (int32_t i = 0; i < COMSQUADS && made < 0; i++) {
        if (c.snr[i] != -1) continue;
        int32_t s = getfreesquad(unit[cu].owner);
        if (s == -1) break;
        c.snr[i] = s;
        noteledsquad(-1, s);
        c.sord[i] = static_cast<uint8_t>(remembered.order);
        c.starg[i] = static_cast<uint8_t>(remembered.target);
        c.sxpos[i] = static_cast<int8_t>(remembered.x);
        c.sypos[i] = static_cast<int8_t>(remembered.y);
        c.sqstate[i] = static_cast<uint8_t>(remembered.formation);
        made = i;
      }
      snr = made >= 0 ? c.snr[made] : c.snr[0];
      if (snr == -1) return refuse(-1);
    }
    if (squadidx(cnr, snr) < 0) return refuse(-1);
    // A named mercenary leads only his own company.
    if (unit[cu].home == -2) return refuse(-1);
    int32_t n = squadcount(snr), m = squadmor50(snr);
    if (ismor50(unr) ? n > m : m > 0) return refuse(-1);
    int32_t led[3], cap[3];
    led[LK_ORDINARY] = comunits(cnr, &led[LK_UNDEAD], &led[LK_MAGIC]);
    cap[LK_ORDINARY] = maxcomunits(cnr, &cap[LK_UNDEAD], &cap[LK_MAGIC]);
    int32_t kind = leaderkind(u.mnr);
    if (led[kind] < cap[kind]) {
      setunitsnr(unr, snr);
      fixmoveorder(cnr, unr);
      return 1;
    }
    bool full = true;
    for (int32_t k = 0; k < 3; k++) full = full && led[k] >= cap[k];
    return refuse(full ? -2 : -1);
  };
  int32_t r = transfer();

  if (oldcom >= 0) clearcomunits(oldcom);
  if (leader) clearcomunits(cnr);
  clearsqlookup();
  clearsqcache();
  if (old != -1 && u.snr != old && oldform == FORM_SKIRMISH && getunitfx(unr, FX_UNDISC, 1) > 0)
    resetformation(old);
  return r;
}

int32_t cltu(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS || !isunitnr(com[cnr].unr)) return 0;
  int32_t first = -1;
  for (int32_t i = 0; i <= selunitlast && first < 0; i++)
    if (isunitnr(selunits[i])) first = selunits[i];
  if (first < 0) return 0;
  quitif(unit[first].mnr < 0, "cltu: bad mnr");
  int32_t cap[3];
  cap[LK_ORDINARY] = maxcomunits(cnr, &cap[LK_UNDEAD], &cap[LK_MAGIC]);
  return cap[leaderkind(unit[first].mnr)] > 0;
}

int32_t resetformation(int32_t snr) {
  if (snr == -1 || squadundisc(snr)) return 0;
  int32_t c = findsquadcom(snr);
  if (c >= 0) com[c].sqstate[lastsquadslot] = FORM_BOX;
  return 1;
}

int32_t clearsqlookup() {
  for (int32_t i = 0; i < SQLOOKUP; i++) {
    sqkey[i] = 0;
    sqsize[i] = sqcount[i] = -1;
  }
  return -1;
}

namespace {

int32_t cachedsquad(int32_t snr, int32_t *store, int32_t (*compute)(int32_t)) {
  if (snr == -1) return -1;
  int32_t e = snr & (SQLOOKUP - 1);
  if (sqkey[e] != snr) {
    sqkey[e] = snr;
    sqsize[e] = sqcount[e] = -1;
  }
  if (store[e] < 0) store[e] = compute(snr);
  return store[e];
}

}  // namespace

int32_t cachedsquadsize(int32_t snr) { return cachedsquad(snr, sqsize, squadsize); }
int32_t cachedsquadcount(int32_t snr) { return cachedsquad(snr, sqcount, squadcount); }

int32_t isqrt(int32_t n) {
  for (int64_t i = n < 625 ? 0 : 25; i < 10000; i++)
    if (i * i >= n) return static_cast<int32_t>(i);
  return 10000;
}
