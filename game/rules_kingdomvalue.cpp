#include "game/rules_kingdomvalue.h"
#include "game/records_numbers.h"
#include <algorithm>
#include <climits>
#include "foundation/fatal.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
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
        if (gempath(it.mainpath)) g[it.mainpath] += r._a2;
        if (gempath(it.secondarypath)) g[it.secondarypath] += r._a3;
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

int32_t kv(int32_t k) {
  if (!validkingdom(k)) return 0;
  int64_t g[NGEMS];
  for (int32_t i = 0; i < NGEMS; i++) g[i] = std::max<int16_t>(kingdom[k].gems[i], 0);
  eachletter(k, [&](const pmessrec &m) {
    if (m.gift >= GIFT_GEMS && m.gift <= GIFT_SLAVES) g[m.gift - GIFT_GEMS] += m.amount;
  });
  eachcom(k, [&](int32_t c, const unitrec &) {
    for (int32_t i = 0; i < NGEMS; i++) g[i] += std::max<int8_t>(com[c].gems[i], 0);
    ordergems(c, g);
  });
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
    if (m.gift == GIFT_ITEM) v += itemvalue(m.amount);
  });
  eachcom(k, [&](int32_t c, const unitrec &) {
    for (int32_t s = 0; s < COMITEMS; s++) v += itemvalue(com[c].items[s]);
    // Each path weighs differently for each commander, so that moving levels
    // between commanders shows.
    for (int32_t i = 0; i < NPATHS; i++) v += ((i + c) % 4 + 1) * com[c].paths[i];
  });
  return narrow(v);
}

int32_t kdv(int32_t k) {
  if (!validkingdom(k)) return 0;
  const kingdomrec &kd = kingdom[k];
  int64_t v = std::max(kd.gold, 0);
  // Bids are paid from the treasury when they are placed.
  for (int32_t i = 0; i < MAXMERCS; i++) v += std::max<int16_t>((int16_t)kd.mercbid[i], 0);
  for (int32_t p = 1; p <= landcount && p <= MAXLNR; p++) {
    const landrec &l = land[p];
    if (l.owner == k)
      for (int32_t i = 1; i <= l.defence; i++) v += defencevalue(p, i);
    if (l.fortowner != k) continue;
    // Entries of no monster type are the recruitment phase's to remove.
    for (int32_t i = 0; i < std::min<int32_t>(l.uqlen, UQUEUELEN); i++)
      if (l.uqueue[i] >= 0 && l.uqueue[i] <= MAXMNR) v += getgcost(l.uqueue[i], 0);
    for (int32_t i = 0; i < std::min<int32_t>(l.cqlen, CQUEUELEN); i++)
      if (l.cqueue[i] >= 0 && l.cqueue[i] <= MAXMNR) v += getgcost(l.cqueue[i], 1);
  }
  eachcom(k, [&](int32_t c, const unitrec &u) {
    if (u.lnr < 0 || u.lnr > MAXLNR) return;
    switch (com[c].host_order) {
      case OR_BUILDLAB:
        v += getlabcost(k);
        break;
      case OR_BUILDTEMPLE:
        v += gettemplecost(k);
        break;
      case OR_BUILDFORT: {
        const landrec &l = land[u.lnr];
        if (l.constrturns != 0) break;
        // An orders file may name any fort: one the table has not is worth nothing.
        if (l.fortinconstr < 1 || l.fortinconstr >= FORTROWS) break;
        v += fortcost(k, l.fortinconstr);
        break;
      }
    }
  });
  eachletter(k, [&](const pmessrec &m) {
    if (m.gift == GIFT_GOLD) v += m.amount;
  });
  return narrow(v);
}
