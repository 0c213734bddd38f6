// The "Recruit units" phase, the payment of the queues after upkeep, and the
// supply usage the starvation and supply steps read.
#include "host/recruit.h"

#include <algorithm>
#include <vector>

#include "ai/dedicated.h"
#include "foundation/fatal.h"
#include "game/commanders.h"
#include "game/fxcodes.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_costs.h"
#include "game/rules_income.h"
#include "game/rules_kingdom.h"
#include "game/rules_paths.h"
#include "game/rules_recruit.h"
#include "game/settings.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "host/phases.h"
#include "turn/orders.h"

namespace {

constexpr uint64_t BEN2_NEWRECRUIT = 0x8ull << 32;  // until the player first sees him
constexpr uint64_t AFF_NOARMOR = 0x400;              // fought without his armor

bool validtype(int32_t t) { return t >= 0 && t <= MAXMNR; }
const char *typename_(int32_t t) { return validtype(t) ? mondata[t].name : "?"; }
bool holytype(int32_t t) { return (mondata[t].flags & MF_HOLY) != 0; }
bool slowtype(int32_t t) { return (mondata[t].flags & MF_SLOWREC) != 0; }

void checklnr(int32_t lnr, const char *what) { failif(lnr < 0 || lnr >= MAXLANDS, "%s: bad lnr", what); }

// Stops the game on an owner outside the kingdom table, so callers can index kingdom[] with the
// result unchecked.
int32_t fortowner(int32_t lnr, const char *what) {
  int32_t f = land[lnr].fortowner;
  quitif(f < 0 || f >= MAXKINGDOMS, what);
  return f;
}

// Adds in 64 bits and clamps, so a huge refund or rebate stops at the limits of the 32-bit
// treasury instead of wrapping round.
void addgold(int32_t k, int64_t g) {
  int64_t v = static_cast<int64_t>(kingdom[k].gold) + g;
  kingdom[k].gold = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Resets the counters and leaves the queue arrays as they are. No gold is given back, because the
// callers use this where no valid fort owner exists to receive it.
void emptyqueues(landrec &l) {
  l.cqlen = l.uqlen = 0;
  l.cpaid = l.upaid = 0;
  l.crepeat = l.urepeat = 0;
}

// An orders file can send any paid count; one above the queue's length would
// make later entries paid for free.
void cutqueues(int32_t lnr) {
  landrec &l = land[lnr];
  // The lengths are brought into range first, because the paid counts are then measured against
  // them. Afterwards 0 <= length <= capacity and paid <= length hold for both queues.
  l.cqlen = std::clamp<int16_t>(l.cqlen, 0, CQUEUELEN);
  l.uqlen = std::clamp<int16_t>(l.uqlen, 0, UQUEUELEN);
  if (l.cpaid > l.cqlen) {
    dbgprintf("  paid commanders %d of province %d cut to %d\n", l.cpaid, lnr, l.cqlen);
    l.cpaid = static_cast<uint16_t>(l.cqlen);
  }
  if (l.upaid > l.uqlen) {
    dbgprintf("  paid units %d of province %d cut to %d\n", l.upaid, lnr, l.uqlen);
    l.upaid = static_cast<uint16_t>(l.uqlen);
  }
}

// Removes entry i of a queue of length len, moving the later ones forward.
void takeout(int16_t *q, int16_t &len, int32_t i) {
  // The caller must ensure 0 <= i < len. With entries 5, 8, 9 and i = 0 the queue becomes 8, 9, -1
  // and len drops to 2.
  for (int32_t j = i; j + 1 < len; j++) q[j] = q[j + 1];
  len--;
  q[len] = -1;
}

// Appends a repeated recruit at the back, beyond the paid entries, so he is charged for again by
// host_payup. A full queue drops him silently.
void requeue(int16_t *q, int16_t &len, int32_t cap, int32_t t) {
  if (len < cap) q[len++] = static_cast<int16_t>(t);
}

// The pool is a 16-bit field: the sum is formed in 32 bits and clamped, so resources carried over
// from earlier months cannot wrap it.
void addpool(landrec &l, int32_t r) {
  l.respool = static_cast<int16_t>(std::clamp<int32_t>(l.respool + r, INT16_MIN, INT16_MAX));
}

// Units fighting without their armor, per province in unit order: recruiting
// makes no such units, so the lists hold for the whole phase.
struct armorlists {
  // Linked lists by index: head[p] is the first such unit of province p, next[u] the one after u,
  // and -1 ends the list. Units 4 and 9 in province 7 give head[7] = 4, next[4] = 9, next[9] = -1.
  std::vector<int32_t> head, next;
  void build() {
    head.assign(static_cast<size_t>(landcount) + 1, -1);
    next.assign(static_cast<size_t>(std::max(highestunit, -1) + 1), -1);
    std::vector<int32_t> tail(head.size(), -1);
    for (int32_t u = 0; u <= highestunit && u < MAXUNITS; u++) {
      const unitrec &r = unit[u];
      if (r.hp <= 0 || !(r.aff & AFF_NOARMOR) || r.lnr < 1 || r.lnr > landcount) continue;
      size_t p = static_cast<size_t>(r.lnr);
      if (tail[p] < 0) head[p] = u; else next[static_cast<size_t>(tail[p])] = u;
      tail[p] = u;
    }
  }
};

// Spends what recruiting left in the pool on giving the fort owner's units their armor back, in
// unit order.
void regainarmor(int32_t lnr, int32_t f, const armorlists &al) {
  landrec &l = land[lnr];
  for (int32_t u = al.head[static_cast<size_t>(lnr)]; u >= 0 && l.respool > 0; u = al.next[static_cast<size_t>(u)]) {
    unitrec &r = unit[u];
    // The lists hold units of all owners, so those that do not belong to the fort owner are passed
    // over here.
    if (r.hp <= 0 || r.owner != f || r.lnr != lnr || !(r.aff & AFF_NOARMOR)) continue;
    // Half the unit's resource cost, rounded up: a cost of 15 takes 8 from the pool.
    int32_t c = (getrescost(r.mnr) + 1) / 2;
    // The first unit that is too dear ends the walk, even if a cheaper one follows.
    if (c > l.respool) break;
    r.aff &= ~AFF_NOARMOR;
    l.respool = static_cast<int16_t>(l.respool - c);
  }
}

// The first paid commander; false when the province is blocked.
bool recruitcom(int32_t lnr, int32_t f, int32_t &holy) {
  landrec &l = land[lnr];
  // Nothing to recruit is not a block: the caller goes on to the unit queue.
  if (l.cqlen < 1 || l.cpaid < 1) return true;
  int32_t t = l.cqueue[0];
  quitif(!validtype(t), "ba: bad com0");
  int32_t full = getrescost(t);
  int32_t c = slowtype(t) ? full / 2 : full;
  if (full > l.respool) return false;
  // A slow commander takes two passes. The first sets LF_CSLOW and leaves him queued; the next
  // finds the flag set and creates him. Each pass takes half his cost, rounded down: 7 of 15. A
  // holy one uses up a holy slot in both, and since holy is a reference, the units get what
  // remains.
  if (slowtype(t) && !(l.lflags & LF_CSLOW)) {
    if (holytype(t)) holy--;
    l.lflags |= LF_CSLOW;
    l.respool = static_cast<int16_t>(l.respool - c);
    return true;
  }
  int32_t cnr = newcom(t, f);
  if (cnr < 0) {
    // No room for him: he stays queued and the province waits.
    dbgprintf("  no room for com %s in %s, kept queued\n", typename_(t), l.name);
    return false;
  }
  if (holytype(t)) holy--;
  dbgprintf("  new com %s in %s (%d)\n", typename_(t), l.name, cnr);
  int32_t u = com[cnr].unr;
  unit[u].ben2 |= BEN2_NEWRECRUIT;
  // He must stand in the province before chaosrebate runs, which reads the turmoil of the unit's
  // own province.
  setunitlnr(u, lnr);
  unit[u].home = static_cast<int16_t>(lnr);
  dedicatedcoms(cnr);
  chaosrebate(u);
  takeout(l.cqueue, l.cqlen, 0);
  l.cpaid--;
  l.lflags &= static_cast<uint16_t>(~LF_CSLOW);
  l.respool = static_cast<int16_t>(l.respool - c);
  if (l.crepeat) requeue(l.cqueue, l.cqlen, CQUEUELEN, t);
  return true;
}

// The paid units in queue order; false when the province is blocked.
bool recruitunits(int32_t lnr, int32_t f, int32_t holy) {
  // The index i moves on only past entries that stay queued. A recruited entry is taken out, so
  // its successor slides into i, and upaid falls with it, which keeps the paid entries at the
  // front.
  landrec &l = land[lnr];
  int32_t allowance = 100, slow = 0;
  for (int32_t i = 0; i < l.uqlen;) {
    if (i >= l.upaid) return true;
    int32_t t = l.uqueue[i];
    if (!validtype(t)) return false;
    int32_t c = slowtype(t) ? getrescost(t) / 2 : getrescost(t);
    int32_t limit = getmonfx(t, AB_RECLIMIT);
    bool affordable = c <= l.respool, holyok = !holytype(t) || holy >= 1;
    bool slowok = !slowtype(t) || slow == 0, limitok = limit == 0 || allowance >= 1;
    // A missing holy slot, a second slow unit or a used-up allowance skips just this entry, and
    // later ones may still be recruited. Too few resources, when the holy and slow tests pass,
    // block the province instead, so that the pool is saved for this unit.
    if (!(affordable && holyok && slowok && limitok)) {
      if (!holyok) i++;
      else if (affordable && slowok) i++;  // only the #reclimit allowance failed
      else if (!slowok) i++;
      else return false;
      continue;
    }
    if (slowtype(t)) {
      slow++;
      // The first slow entry reached sets LF_USLOW and waits; a later month finds the flag set and
      // creates the unit. The slow counter lets one slow entry through per call.
      if (!(l.lflags & LF_USLOW)) {
        l.lflags |= LF_USLOW;
        i++;
        continue;
      }
    }
    int32_t u = newunits(t, f, 1, lnr, -1);
    if (u < 0) {
      dbgprintf("  no room for unit %s in %s, kept queued\n", typename_(t), l.name);
      return false;
    }
    if (slowtype(t)) l.lflags &= static_cast<uint16_t>(~LF_USLOW);
    chaosrebate(u);
    dbgprintf2("  new unit %s in %s (%d) for player %d\n", typename_(t), l.name, u, f);
    l.respool = static_cast<int16_t>(l.respool - c);
    takeout(l.uqueue, l.uqlen, i);
    l.upaid--;
    if (holytype(t)) holy--;
    // The limited types share one allowance of 100, and a unit takes 100 / limit of it, rounded
    // up. With a limit of 3 that is 34, so the allowance runs 100, 66, 32, -2 and a fourth unit is
    // refused.
    if (limit > 0) allowance -= (limit + 99) / limit;
    if (l.urepeat) requeue(l.uqueue, l.uqlen, UQUEUELEN, t);
  }
  return true;
}

}  // namespace

namespace {

// One queue of a province, for the removals that both queues share.
struct queueref {
  // The length and paid count are references, so changes reach the province record itself. ascom
  // goes to getgcost: 1 for the commander queue, 0 for the unit queue.
  int16_t *q;
  int16_t &len;
  uint16_t &paid;
  int32_t cap, ascom;
  uint16_t slowflag;
};

// Removes entry i, giving back its price when it was paid; true when the
// entry was in the queue.
bool removeentry(int32_t lnr, int32_t i, queueref r, const char *badi, const char *badfo) {
  checklnr(lnr, badi);
  quitif(i < 0 || i >= r.cap, badi);
  int32_t f = fortowner(lnr, badfo);
  // Must come before the paid test below: an inflated paid count would refund entries nobody paid
  // for.
  cutqueues(lnr);
  if (i >= r.len) return false;
  int32_t t = r.q[i];
  takeout(r.q, r.len, i);
  if (i < r.paid) {
    if (validtype(t)) addgold(f, getgcost(t, r.ascom));
    r.paid--;
  }
  if (i == 0 || r.len == 0) land[lnr].lflags &= static_cast<uint16_t>(~r.slowflag);
  return true;
}

// Pays the unpaid entries in order; the first the fort owner cannot afford
// ends the queue there.
void payqueue(int32_t f, queueref r, uint8_t &repeat) {
  // Paid entries form the front of the queue, so payment resumes at the paid count. With 50 gold
  // and three unpaid entries at 20 each, two are paid, 10 gold remains, and the third is dropped
  // with all behind it and the repeat setting.
  for (int32_t i = r.paid; i < r.len; i++) {
    int32_t t = r.q[i];
    // An unknown type is priced at the maximum, which in practice cuts the queue at that entry.
    int32_t cost = validtype(t) ? getgcost(t, r.ascom) : INT32_MAX;
    if (kingdom[f].gold < cost) {
      r.len = static_cast<int16_t>(i);
      repeat = 0;
      return;
    }
    kingdom[f].gold -= cost;
    r.paid++;
  }
}

}  // namespace

void rfcq(int32_t lnr, int32_t i) {
  // A bad number falls back to province 0 just so the reference can be formed; removeentry then
  // checks the real lnr.
  landrec &l = land[lnr < 0 || lnr >= MAXLANDS ? 0 : lnr];
  if (!removeentry(lnr, i, {l.cqueue, l.cqlen, l.cpaid, CQUEUELEN, 1, LF_CSLOW}, "rfcq: bad i", "rfcq: bad fo")) return;
  // Resources saved for a blocked queue go once nothing is left to recruit. In host_buildarmies
  // this happens before the month's resources are added, so those are kept.
  if (l.cqlen == 0 && l.uqlen == 0) l.respool = 0;
}

void rfuq(int32_t lnr, int32_t i) {
  landrec &l = land[lnr < 0 || lnr >= MAXLANDS ? 0 : lnr];
  if (!removeentry(lnr, i, {l.uqueue, l.uqlen, l.upaid, UQUEUELEN, 0, LF_USLOW}, "rfuq: bad i", "rfuq: bad fo")) return;
  if (i == 0) l.respool = 0;
}

void checkqueues(int32_t lnr) {
  checklnr(lnr, "checkqueues");
  cutqueues(lnr);
  landrec &l = land[lnr];
  // slistidx looks in the list built last, so the list has to be rebuilt for the units before
  // their queue is checked.
  createslist(lnr, SL_COMS);
  for (int32_t i = 0; i < l.cqlen;) {
    int32_t t = l.cqueue[i];
    if (validtype(t) && slistidx(t) >= 0) {
      i++;
      continue;
    }
    dbgprintf("illegal com: %s in que %d\n", typename_(t), lnr);
    // The index stays put, as the removal moves the next entry into its place.
    rfcq(lnr, i);
  }
  createslist(lnr, SL_UNITS);
  for (int32_t i = 0; i < l.uqlen;) {
    int32_t t = l.uqueue[i];
    if (validtype(t) && slistidx(t) >= 0) {
      i++;
      continue;
    }
    dbgprintf("illegal unit: %s in que %d\n", typename_(t), lnr);
    rfuq(lnr, i);
  }
}

int32_t autoresearch(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return 0;
  int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS) return 0;
  int32_t lnr = unit[u].lnr;
  // He needs a lab in his province and a fort there held by his own side; otherwise his order is
  // left as it was.
  if (lnr < 1 || lnr > landcount || land[lnr].lab < 1 || land[lnr].fortowner != unit[u].owner) return 0;
  if (comresearch(cnr, 0) < 1) return 0;
  com[cnr].host_order = ORD_RESEARCH;
  return 1;
}

void autoorders(int32_t p) {
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    int32_t u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].owner != p || !(unit[u].ben2 & BEN2_NEWRECRUIT)) continue;
    // Cleared whether or not the setting is on, so turning it on later does not change the orders
    // of older recruits.
    unit[u].ben2 &= ~BEN2_NEWRECRUIT;
    if (autoorder) autoresearch(c);
  }
}

void chaosrebate(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "chaosrebate: bad unr");
  const unitrec &u = unit[unr];
  if (u.lnr < 0 || u.lnr >= MAXLANDS) return;
  quitif(u.owner < 0 || u.owner >= MAXKINGDOMS, "nr: bad p");
  int32_t turmoil = land[u.lnr].scales[0];
  if (turmoil <= 0) return;
  int32_t a = getunitfx(unr, AB_CHAOSREC, 1);
  if (a == 0) return;
  // Turmoil 2 with an ability value of 5 gives the owner 10 gold; a scale of zero or below gives
  // nothing.
  addgold(u.owner, static_cast<int64_t>(turmoil) * a);
  dbgprintf("chaosrebate %d for %d\n", a, u.owner);
}

void host_buildarmies() {
  dbgprintf2("host: buildarmies\n");
  armorlists al;
  al.build();
  for (int32_t lnr = 1; lnr <= landcount && lnr < MAXLANDS; lnr++) {
    landrec &l = land[lnr];
    int32_t f = l.fortowner;
    if (f < 0 || f >= MAXKINGDOMS) {
      dbgprintf("*** bad fortowner in lnr %d = %d\n", lnr, f);
      emptyqueues(l);
      continue;
    }
    checkqueues(lnr);
    // Unrest of 100 or more halts the province for the month: no resources come in, and queue and
    // pool stay as they are.
    if (l.unrest >= 100) continue;
    addpool(l, gr(lnr, f));
    if (l.cqlen > 0 || l.uqlen > 0) {
      int32_t holy = gds(f);
      // A blocked province skips the reset of the pool below, so resources build up. At 20 a
      // month, a recruit costing 30 waits one month and is made in the second from 40. The
      // remaining 10 can go to armor, and the rest is lost.
      if (!recruitcom(lnr, f, holy)) continue;
      if (!recruitunits(lnr, f, holy)) continue;
    }
    if (l.respool > 0) regainarmor(lnr, f, al);
    l.respool = 0;
  }
}

void host_payup() {
  dbgprintf2("host: payup\n");
  for (int32_t lnr = 1; lnr <= landcount && lnr < MAXLANDS; lnr++) {
    landrec &l = land[lnr];
    int32_t f = l.fortowner;
    if (f < 0 || f >= MAXKINGDOMS) {
      emptyqueues(l);
      continue;
    }
    cutqueues(lnr);
    dbgprintf2("  payup %d %d %d\n", lnr, l.cpaid, l.upaid);
    // Commanders are paid before units from the same treasury, so units are the first to go short.
    payqueue(f, {l.cqueue, l.cqlen, l.cpaid, CQUEUELEN, 1, LF_CSLOW}, l.crepeat);
    payqueue(f, {l.uqueue, l.uqlen, l.upaid, UQUEUELEN, 0, LF_USLOW}, l.urepeat);
  }
}

void host_updsupply() {
  for (int32_t lnr = 1; lnr <= landcount && lnr < MAXLANDS; lnr++) {
    landrec &l = land[lnr];
    // The field is unsigned: a negative usage would turn into a huge one, so it counts as 0.
    l.supplyuse[0] = static_cast<uint32_t>(std::max(calcsupplyusage(lnr, l.owner, 1), 0));
    l.supplyuse[1] = 0;
  }
}
