/*
 * Gives recruited commanders of computer kingdoms a lasting role as a bit in unit.ben, and each
 * month directs the temple builders and site searchers among them. Both monthly phases work alike:
 * do the job in the present province if it can be done there, otherwise walk to a province where
 * it can. They write host_order, _a1 and aigood directly, and call aipathbegin before any path
 * cost is asked.
 */
#include "ai/dedicated.h"

#include <algorithm>

#include "ai/attack.h"
#include "ai/driver.h"
#include "ai/movement.h"
#include "ai/pathtables.h"
#include "ai/strength.h"
#include "ai/phases_pending.h"
#include "ai/sites.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/items_fx.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_costs.h"
#include "game/rules_move.h"
#include "game/rules_paths.h"
#include "turn/orders.h"

namespace {

enum { DD_FX_RESEARCHBONUS = 121, WALKTRIES = 100 };

// The role marks any living commander of the kingdom on the map carries:
// only commanders are given them.
uint64_t kinroles(int32_t knr) {
  // Collects the marks of all living commanders in one mask, so a single bit test tells whether a
  // role is already filled.
  uint64_t b = 0;
  for (int32_t c : aiowncoms(knr)) {
    const int32_t u = com[c].unr;
    if (u >= 0 && u < MAXUNITS && unit[u].owner == knr && unit[u].hp > 0 && unit[u].lnr >= 0) b |= unit[u].ben;
  }
  return b;
}

// The dedicated commanders of the phases below: the mark, alive, in a
// province wholly the kingdom's; the province or -1.
int32_t dedland(int32_t cnr, int32_t knr, uint64_t mark) {
  // The ownership test comes first because com[cnr].unr is used as an index right after it.
  if (!aiowncom(cnr, knr) || !(unit[com[cnr].unr].ben & mark)) return -1;
  const int32_t p = aicomland(cnr);
  return aiheldland(knr, p) ? p : -1;
}

// A province two random steps away reached this month that the test
// likes; after the last try the last one drawn, when the army reaches it:
// a target the pathfinder cannot reach would only be struck from the
// orders by the host.
template <class F>
int32_t dedwalk(int32_t cnr, int32_t p, F likes) {
  const int32_t flags = static_cast<int32_t>(aiarmymove(cnr));
  int32_t t = -1;
  for (int32_t i = 0; i < WALKTRIES; i++) {
    t = randwalk(p, 2, flags);
    // The cheap test runs before the path cost, and the first province passing both ends the
    // search.
    if (t >= 1 && t <= landcount && likes(t) && aipathmovecost(cnr, p, t, flags) != 0) return t;
  }
  if (t < 1 || t > landcount || t == p || aipathmovecost(cnr, p, t, flags) == 0) return -1;
  return t;
}

}  // namespace

// Adds at most one role a call and clears none. The temple and search roles go only to a kingdom
// that has no living holder, from turn 24 and 12; researchers have no such limit.
void dedicatedcoms(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return;
  const int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS) return;
  const int32_t o = unit[u].owner;
  if (o < 0 || o >= MAXKINGDOMS || kingdom[o].controller != CTRL_AI) return;
  const uint64_t b = kinroles(o);
  const bool templer = !(b & BEN_AITEMPLER) && gameturn >= 24 && templebuilder(cnr);
  const bool searcher = !(b & BEN_AISEARCHER) && gameturn >= 12 && magicsum(cnr) >= 3;
  const bool researcher = comresearch(cnr, 0) >= 2;
  const int32_t bonus = researcher ? getitemfx(cnr, DD_FX_RESEARCHBONUS, 1) : -1;
  // The chance grows with the bonus up to a half: 25 in 100 at bonus 0, 40 at 5, and 50 from 9 on.
  // A failed roll still leaves the other two roles open.
  if (researcher && bonus >= 0 && random(100) < std::min(3 * bonus + 25, 50)) {
    unit[u].ben |= BEN_AIRES;
    dbgprintf("dedicated researcher: %s\n", com[cnr].name);
  } else if (templer && random(100) < 30) {
    unit[u].ben |= BEN_AITEMPLER;
    dbgprintf("dedicated templer: %s\n", com[cnr].name);
  } else if (searcher && random(100) < 30) {
    unit[u].ben |= BEN_AISEARCHER;
    dbgprintf("dedicated searcher: %s\n", com[cnr].name);
  }
}

void ai_dedtemple(int32_t knr) {
  dbgprintf2("  ai_dedtemple\n");
  aipathbegin(knr);
  for (int32_t c : aiowncoms(knr)) {
    const int32_t p = dedland(c, knr, BEN_AITEMPLER);
    if (p < 0 || !templebuilder(c)) continue;
    const int32_t good = dn(50) + 175;
    // An equal bid replaces the present task here; only a better one is left alone.
    if (good < aigood[c] || !rho(c)) continue;
    const landrec &l = land[p];
    // Builds on the spot only where a laboratory, a fort or a defence of 20 makes the province
    // worth it.
    if (!l.temple && (l.lab || l.fort || l.defence >= 20)) {
      const int32_t cost = gettemplecost(knr);
      // Short of gold he stays without a new order instead of walking off, so a later turn can
      // build here.
      if (kingdom[knr].gold < cost) {
        dbgprintf2("%s dedicated temple later\n", com[c].name);
        continue;
      }
      com[c].host_order = ORD_BUILDTEMPLE;
      // The price is taken at once, so the next commander in the loop sees only what is left.
      kingdom[knr].gold -= cost;
      aigood[c] = good;
      dbgprintf2("%s dedicated temple (good %d)\n", com[c].name, good);
      continue;
    }
    // Other provinces attract him only by a fort without a temple; a laboratory or defence counts
    // only where he stands. The walk may still end in an unliked province, from which he looks
    // further in a later turn.
    const int32_t t = dedwalk(c, p, [](int32_t t) { return land[t].fort && !land[t].temple; });
    if (t < 1 || t == p || !rho(c)) continue;
    com[c].host_order = ORD_MOVE;
    com[c]._a1 = t;
    aigivegems(c, 1);
    aigood[c] = good;
    dbgprintf2("%s dedicated temple move to %d (good %d)\n", com[c].name, t, good);
  }
}

void ai_dedsearch(int32_t knr) {
  dbgprintf2("  ai_dedsearch\n");
  aipathbegin(knr);
  for (int32_t c : aiowncoms(knr)) {
    const int32_t p = dedland(c, knr, BEN_AISEARCHER);
    if (p < 0 || !ismage(c)) continue;
    const int32_t good = dn(50) + 175;
    if (good < aigood[c] || !rho(c)) continue;
    if (cansearchmore(c, p)) {
      com[c].host_order = ORD_SEARCH;
      aigood[c] = good;
      dbgprintf2("%s dedicated search (good %d)\n", com[c].name, good);
      continue;
    }
    // The test depends on the searcher himself, so a province exhausted for him may still serve
    // another mage.
    const int32_t t = dedwalk(c, p, [c](int32_t t) { return cansearchmore(c, t) != 0; });
    if (t < 1 || t == p || !rho(c)) continue;
    com[c].host_order = ORD_MOVE;
    com[c]._a1 = t;
    aigivegems(c, 1);
    aigood[c] = good;
    dbgprintf2("%s dedicated search move to %d (good %d)\n", com[c].name, t, good);
  }
}
