#include "game/rules_kingdomvalue.h"
#include "game/records_numbers.h"
#include <algorithm>
#include <climits>
#include "foundation/fatal.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_costs.h"
#include "game/rules_forts.h"
#include "game/rules_prices.h"
#include "gamedata/forts.h"
#include "gamedata/items.h"
#include "gamedata/spells.h"

namespace {

// Map orders that bind gold or gems until the host carries them out.
enum {
  OR_EMPOWER = 5,
  OR_RITUAL = 9,
  OR_FORGE = 11,
  OR_BUILDLAB = 18,
  OR_BUILDTEMPLE = 19,
  OR_BUILDFORT = 20,
  OR_RITUAL2 = 60,
  OR_MAKEPEARLS = 70,
  OR_FORGE2 = 71,
};

// The values are summed wide: order arguments come from players' files and
// may be anything.
int32_t narrow(int64_t v) { return (int32_t)std::clamp<int64_t>(v, INT32_MIN, INT32_MAX); }

bool validkingdom(int32_t k) { return k >= 0 && k < MAXKINGDOMS; }

template <class F>
void eachcom(int32_t k, F f) {
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    int32_t u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != k) continue;
    f(c, unit[u]);
  }
}

template <class F>
void eachletter(int32_t k, F f) {
  for (int32_t s = 0; s < LETTERSPERKDM; s++) {
    const pmessrec &m = pmess[k * LETTERSPERKDM + s];
    if (m.receiver != -1) f(m);
  }
}

}  // namespace

int32_t letterreceivers(int32_t sender, int32_t receiver) {
  if (receiver >= 0) return receiver < MAXKINGDOMS ? 1 : 0;
  if (receiver != -2 && receiver != -3) return 0;
  int32_t n = 0;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (kingdom[k].controller != CTRL_HUMAN) continue;
    if (receiver == -3 && (k == sender || !allied(k, sender))) continue;
    n++;
  }
  return n;
}

namespace {

// A letter's amount is a count: a negative one is no smaller gift. A letter
// to every human or every ally gives it once to each of them.
int64_t lettercount(const pmessrec &m) {
  const int32_t sender = static_cast<int32_t>(&m - pmess) / LETTERSPERKDM;
  return static_cast<int64_t>(static_cast<uint32_t>(m.amount)) * letterreceivers(sender, m.receiver);
}

bool gempath(int32_t p) { return p >= 0 && p < NGEMS; }

// Gems an order holds back: a ritual's or forging's from the spell and item
// tables, empowerment's and pearl making's from the order itself. An order
// naming nothing that exists, or a path without gems, holds nothing.
void ordergems(int32_t c, int64_t g[NGEMS]) {
  const comrec &r = com[c];
  switch (r.host_order) {
    case OR_RITUAL:
    case OR_RITUAL2:
      if (r._a1 >= 1 && r._a1 < MAXSPELLS && gempath(spelldata[r._a1].path[0]))
        g[spelldata[r._a1].path[0]] += std::max(r._a2, 0);
      break;
    case OR_FORGE:
    case OR_FORGE2:
      if (r._a1 >= 1 && r._a1 < MAXITEMS) {
        const itemrow &it = itemdata[r._a1];
        if (gempath(it.mainpath)) g[it.mainpath] += std::max(r._a2, 0);
        if (gempath(it.secondarypath)) g[it.secondarypath] += std::max(r._a3, 0);
      }
      break;
    case OR_EMPOWER:
      if (gempath(r._a1)) g[r._a1] += empowercost(c, r._a1);
      break;
    case OR_MAKEPEARLS:
      if (r._a1 >= 0) g[P_WATER] += r._a1;
      break;
  }
}

int32_t itemvalue(int32_t item) {
  if (item <= 0 || item >= MAXITEMS) return 0;
  return itemdata[item].constlevel + 3 * itemdata[item].mainlevel;
}

}  // namespace

void kgems(int32_t k, int64_t g[NGEMS]) {
  for (int32_t i = 0; i < NGEMS; i++) g[i] = 0;
  if (!validkingdom(k)) return;
  for (int32_t i = 0; i < NGEMS; i++) g[i] = std::max<int16_t>(kingdom[k].gems[i], 0);
  eachletter(k, [&](const pmessrec &m) {
    if (m.gift >= GIFT_GEMS && m.gift <= GIFT_SLAVES) g[m.gift - GIFT_GEMS] += lettercount(m);
  });
  eachcom(k, [&](int32_t c, const unitrec &) {
    for (int32_t i = 0; i < NGEMS; i++) g[i] += std::max<int8_t>(com[c].gems[i], 0);
    ordergems(c, g);
  });
}

int32_t kv(int32_t k) {
  int64_t g[NGEMS];
  kgems(k, g);
  int64_t sum = 0;
  for (int32_t i = 0; i < NGEMS; i++) sum += g[i];
  return narrow(10 * sum);
}

int32_t kiv(int32_t k) {
  quitif(k < 0, "kiv: bad p");
  if (!validkingdom(k)) return 0;
  int64_t v = 0;
  for (int32_t i = 0; i < LABITEMS; i++) v += itemvalue(kingdom[k].labitems[i]);
  eachletter(k, [&](const pmessrec &m) {
    if (m.gift == GIFT_ITEM) v += itemvalue(m.amount) * letterreceivers(k, m.receiver);
  });
  eachcom(k, [&](int32_t c, const unitrec &) {
    for (int32_t s = 0; s < COMITEMS; s++) v += itemvalue(com[c].items[s]);
    // Each path weighs differently for each commander, so that moving levels
    // between commanders shows.
    for (int32_t i = 0; i < NPATHS; i++) v += ((i + c) % 4 + 1) * com[c].paths[i];
  });
  return narrow(v);
}

int32_t paidbid(int32_t k, int32_t b) {
  if (!validkingdom(k) || b < 0 || b >= MAXMERCS || merc[b].leader == -1) return 0;
  return std::max<int16_t>(static_cast<int16_t>(kingdom[k].mercbid[b]), 0);
}

namespace {

// The parts of a kingdom's gold value that its orders placed and that the
// host can take back unpaid, in the order they are taken back: gifts,
// bids, buildings, then the queued recruits from the last paid one back.
// f(kind, where, index, value) answers true to take the claim back.
enum { CLAIM_LETTER, CLAIM_BID, CLAIM_BUILD, CLAIM_CQUEUE, CLAIM_UQUEUE };

template <class F>
void goldclaims(int32_t k, F f) {
  for (int32_t s = 0; s < LETTERSPERKDM; s++) {
    const pmessrec &m = pmess[k * LETTERSPERKDM + s];
    if (m.receiver != -1 && m.gift == GIFT_GOLD) f(CLAIM_LETTER, s, 0, lettercount(m));
  }
  for (int32_t b = 0; b < MAXMERCS; b++)
    if (int32_t bid = paidbid(k, b)) f(CLAIM_BID, b, 0, bid);
  eachcom(k, [&](int32_t c, const unitrec &u) {
    if (u.lnr < 0 || u.lnr > MAXLNR) return;
    switch (com[c].host_order) {
      case OR_BUILDLAB:
        f(CLAIM_BUILD, c, 0, getlabcost(k));
        break;
      case OR_BUILDTEMPLE:
        f(CLAIM_BUILD, c, 0, gettemplecost(k));
        break;
      case OR_BUILDFORT: {
        const landrec &l = land[u.lnr];
        if (l.constrturns != 0) break;
        // An orders file may name any fort: one the table has not is worth nothing.
        if (l.fortinconstr < 1 || l.fortinconstr >= FORTROWS) break;
        f(CLAIM_BUILD, c, 0, fortcost(k, l.fortinconstr));
        break;
      }
    }
  });
  for (int32_t p = 1; p <= landcount && p <= MAXLNR; p++) {
    const landrec &l = land[p];
    if (l.fortowner != k) continue;
    // Only paid entries hold gold; the rest are paid for after upkeep.
    // Entries of no monster type are the recruitment phase's to remove.
    for (int32_t i = std::min<int32_t>({l.cpaid, l.cqlen, CQUEUELEN}) - 1; i >= 0; i--)
      if (l.cqueue[i] >= 0 && l.cqueue[i] <= MAXMNR) f(CLAIM_CQUEUE, p, i, getgcost(l.cqueue[i], 1));
    for (int32_t i = std::min<int32_t>({l.upaid, l.uqlen, UQUEUELEN}) - 1; i >= 0; i--)
      if (l.uqueue[i] >= 0 && l.uqueue[i] <= MAXMNR) f(CLAIM_UQUEUE, p, i, getgcost(l.uqueue[i], 0));
  }
}

void dropgoldclaim(int32_t k, int32_t kind, int32_t where, int32_t index) {
  switch (kind) {
    case CLAIM_LETTER:
      pmess[k * LETTERSPERKDM + where].receiver = -1;
      break;
    case CLAIM_BID:
      kingdom[k].mercbid[where] = 0;
      kingdom[k].mercland[where] = -1;
      break;
    case CLAIM_BUILD:
      com[where].host_order = 0;
      break;
    case CLAIM_CQUEUE:
      land[where].cpaid = static_cast<uint16_t>(index);
      break;
    case CLAIM_UQUEUE:
      land[where].upaid = static_cast<uint16_t>(index);
      break;
  }
}

}  // namespace

int32_t kdv(int32_t k) {
  if (!validkingdom(k)) return 0;
  int64_t v = std::max(kingdom[k].gold, 0);
  for (int32_t p = 1; p <= landcount && p <= MAXLNR; p++) {
    const landrec &l = land[p];
    if (l.owner == k)
      for (int32_t i = 1; i <= l.defence; i++) v += defencevalue(p, i);
  }
  goldclaims(k, [&](int32_t, int32_t, int32_t, int64_t value) { v += value; });
  return narrow(v);
}

std::vector<goldclaim> goldclaimlist(int32_t k) {
  std::vector<goldclaim> list;
  if (validkingdom(k))
    goldclaims(k, [&](int32_t kind, int32_t where, int32_t index, int64_t value) {
      list.push_back({kind, where, index, value});
    });
  return list;
}

int64_t dropgoldclaims(int32_t k, int64_t amount, const std::vector<goldclaim> &spared) {
  if (!validkingdom(k)) return 0;
  int64_t dropped = 0;
  for (int32_t pass = 0; pass < 2 && dropped < amount; pass++)
    for (const goldclaim &c : goldclaimlist(k)) {
      if (dropped >= amount) break;
      bool old = std::find(spared.begin(), spared.end(), c) != spared.end();
      if (old != (pass == 1)) continue;
      dbgprintf("  unpaid claim of %d taken back: kind %d at %d/%d, %lld gold\n", k, c.kind, c.where, c.index,
                static_cast<long long>(c.value));
      dropgoldclaim(k, c.kind, c.where, c.index);
      dropped += c.value;
    }
  return dropped;
}

int64_t dropgemclaims(int32_t k, int64_t amount) {
  if (!validkingdom(k)) return 0;
  int64_t dropped = 0;
  for (int32_t s = 0; s < LETTERSPERKDM && dropped < amount; s++) {
    pmessrec &m = pmess[k * LETTERSPERKDM + s];
    if (m.receiver == -1 || m.gift < GIFT_GEMS || m.gift > GIFT_SLAVES) continue;
    dbgprintf("  unpaid gem letter of %d slot %d taken back\n", k, s);
    m.receiver = -1;
    dropped += 10 * lettercount(m);
  }
  eachcom(k, [&](int32_t c, const unitrec &) {
    if (dropped >= amount) return;
    int64_t g[NGEMS] = {};
    ordergems(c, g);
    int64_t held = 0;
    for (int64_t x : g) held += x;
    if (held <= 0) return;
    dbgprintf("  unpaid gems of %d's commander %d taken back: order %d\n", k, c, com[c].host_order);
    com[c].host_order = 0;
    dropped += 10 * held;
  });
  return dropped;
}
