// The computer player's buildings: laboratories, temples and forts where a
// commander stands in a province wholly his kingdom's.
#include "ai/driver.h"
#include "ai/ordercount.h"
#include "ai/phases_pending.h"
#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_costs.h"
#include "game/rules_forts.h"
#include "game/rules_income.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "turn/orders.h"

namespace {

enum { BL_LABGOOD = 300, BL_FORTGOLD = 500 };

bool seaof(int32_t lnr) { return (landgeo[lnr].terrain & TER_SEA) != 0; }

// The commander's province when it is wholly knr's, else -1.
int32_t heldcomland(int32_t cnr, int32_t knr) {
  if (!aiowncom(cnr, knr)) return -1;
  const int32_t p = aicomland(cnr);
  return aiheldland(knr, p) ? p : -1;
}

}  // namespace

void ai_buildlab(int32_t knr) {
  dbgprintf2("  ai_buildlab\n");
  for (int32_t c : aiowncoms(knr)) {
    const int32_t p = heldcomland(c, knr);
    if (p < 0 || magicsum(c) < 1 || land[p].lab || !land[p].fort || nbrorders(p, ORD_BUILDLAB) > 0) continue;
    const int32_t cost = getlabcost(knr);
    if (kingdom[knr].gold < cost || aigood[c] >= BL_LABGOOD || !aigive(c, BL_LABGOOD, ORD_BUILDLAB, 0)) continue;
    kingdom[knr].gold -= cost;
    dbgprintf2("%s building lab (good %d)\n", com[c].name, BL_LABGOOD);
  }
}

void ai_buildtemple(int32_t knr) {
  dbgprintf2("  ai_buildtemple\n");
  if (gameturn % 2 != 0) return;
  for (int32_t c : aiowncoms(knr)) {
    const int32_t p = heldcomland(c, knr);
    if (p < 0 || !templebuilder(c) || land[p].temple || nbrorders(p, ORD_BUILDTEMPLE) > 0) continue;
    // Where the god's orvane is weak or foreign a temple keeps the believers,
    // without which the nation is lost however much land it holds.
    // The fort and the laboratory come first: the gold for one stays put.
    const bool weak = friendlyorv(knr, p) < 1 && kingdom[knr].gold >= gettemplecost(knr) + BL_FORTGOLD;
    if (land[p].defence < 5 && !weak) continue;
    const int32_t def = land[p].defence;
    int32_t good = weak ? 150 : 50;
    // A temple at the border is worth it only behind a strong defence.
    for (int32_t i = 0; i < MAXNBR; i++) {
      const int32_t n = landgeo[p].nbr[i];
      if (n < 1) break;
      if (n > MAXLNR || seaof(n) != seaof(p) || !hostileland(knr, n)) continue;
      good = def >= 10 ? 3 * def : weak ? 60 : 0;
      break;
    }
    if (land[p].fort) good += 200;
    const int32_t cost = gettemplecost(knr);
    if (kingdom[knr].gold < cost || !aigive(c, good, ORD_BUILDTEMPLE, 0)) continue;
    kingdom[knr].gold -= cost;
    dbgprintf2("%s building tmpl (good %d)\n", com[c].name, good);
  }
}

void ai_buildfort(int32_t knr) {
  dbgprintf2("  ai_buildfort\n");
  if (kingdom[knr].gold < BL_FORTGOLD) return;
  // The income is a walk over the map: worked out once, and only for a province that may get a fort.
  int32_t good = -1;
  for (int32_t c : aiowncoms(knr)) {
    const int32_t p = heldcomland(c, knr);
    if (p < 0) continue;
    landrec &l = land[p];
    if (l.fort || l.fortinconstr || l.defence < 2 || nbrorders(p, ORD_BUILDFORT) > 0) continue;
    const int32_t f = startfort(knr, p);
    if (!isfortrow(f)) continue;
    const int32_t cost = fortcost(knr, f);
    bool exposed = false;
    for (int32_t i = 0; i < MAXNBR && !exposed; i++) {
      const int32_t n = landgeo[p].nbr[i];
      if (n < 1) break;
      if (n > MAXLNR || seaof(n) != seaof(p)) continue;
      exposed = hostileland(knr, n) || land[n].fort || land[n].fortinconstr;
    }
    const bool worth = (l.lab && l.temple) || (l.lflags & LF_VPMASK);
    if ((exposed && !worth) || kingdom[knr].gold < cost) continue;
    if (good < 0) good = getkinc(knr) / 5;
    if (!aigive(c, good, ORD_BUILDFORT, f)) continue;
    l.fortinconstr = static_cast<int8_t>(f);
    kingdom[knr].gold -= cost;
    l.constrturns = 0;
    dbgprintf2("%s building fort (good %d)\n", com[c].name, good);
  }
}
