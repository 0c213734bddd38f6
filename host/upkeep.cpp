/*
 * Charges the kingdoms in play for their troops and lets some troops desert where the gold runs
 * short. A single pass over the unit table gathers each owner's total and a linked list of
 * possible deserters, and host_upkeep then settles the kingdoms in number order from those
 * results. upkeepcost works out the same charge for one kingdom without changing anything.
 */
#include "host/upkeep.h"

#include <algorithm>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "game/rules_costs.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "host/phases.h"

namespace {

bool paysupkeep(const unitrec &u) { return u.hp > 0 && u.lnr >= 1 && u.owner >= 0 && u.owner < MAXKINGDOMS; }

// One pass over the units: each owner's upkeep and, in unit order, the
// troops that may desert.
struct upkeeppass {
  int64_t sum[MAXKINGDOMS] = {};
  std::vector<int32_t> head, next;
  // Run it once on a fresh object, since sum is added to and not cleared. If units 3 and 7 of
  // owner 5 may desert, head[5] is 3, next[3] is 7 and next[7] stays -1.
  void build() {
    head.assign(MAXKINGDOMS, -1);
    next.assign(static_cast<size_t>(std::max(highestunit, -1) + 1), -1);
    std::vector<int32_t> tail(MAXKINGDOMS, -1);
    for (int32_t u = 0; u <= highestunit && u < MAXUNITS; u++) {
      const unitrec &r = unit[u];
      if (!paysupkeep(r)) continue;
      int32_t up = getupkeep(u);
      sum[r.owner] += up;
      // These units still cost their owner gold but never desert.
      if (r.cnr >= 0 || r.home == -2 || up <= 0 || (mondata[r.mnr].flags & MF_HOLY)) continue;
      if (tail[r.owner] < 0) head[r.owner] = u; else next[static_cast<size_t>(tail[r.owner])] = u;
      tail[r.owner] = u;
    }
  }
};

}  // namespace

int32_t upkeepcost(int32_t p) {
  if (p < 0 || p >= MAXKINGDOMS) return 0;
  int64_t sum = 0;
  for (int32_t u = 0; u <= highestunit && u < MAXUNITS; u++)
    if (paysupkeep(unit[u]) && unit[u].owner == p) sum += getupkeep(u);
  // The total is divided, not each unit's share: two units of 10 cost 20 / 15 = 1 gold.
  return static_cast<int32_t>(std::min<int64_t>(sum / 15, INT32_MAX));
}

void host_upkeep() {
  dbgprintf2("host: upkeep\n");
  upkeeppass pass;
  pass.build();
  for (int32_t p = 0; p < MAXKINGDOMS; p++) {
    kingdomrec &k = kingdom[p];
    if (k.controller != CTRL_HUMAN && k.controller != CTRL_AI) continue;
    int64_t cost = std::min<int64_t>(pass.sum[p] / 15, INT32_MAX);
    int64_t gold = static_cast<int64_t>(k.gold) - cost;
    k.gold = static_cast<int32_t>(std::max<int64_t>(gold, INT32_MIN));
    if (gold >= 0 || cost == 0) continue;
    // A shortfall of 20 on a cost of 100 gives 20 * 25 / 100 = 5 percent per unit, with a ceiling
    // of 10. Below a twenty-fifth of the cost d is 0 and nobody deserts.
    int32_t d = static_cast<int32_t>(std::min<int64_t>(-gold * 25 / cost, 10));
    k.gold = 0;
    int32_t deserted = 0;
    if (d > 0)
      for (int32_t u = pass.head[static_cast<size_t>(p)]; u >= 0; u = pass.next[static_cast<size_t>(u)]) {
        if (unit[u].hp <= 0 || unit[u].owner != p || unit[u].lnr < 1) continue;
        if (random(100) < d && killunit(u)) deserted++;
      }
    int32_t m = newmsg(-1, p, MSG_GENERAL, 0);
    if (deserted == 1)
      t2msg(m, "Upkeep cost for the troops was %d gold this season. You couldn't afford this and one unit has deserted",
            static_cast<int32_t>(cost));
    else if (deserted > 1)
      t2msg(m, "Upkeep cost for the troops was %d gold this season. You couldn't afford this and %d units have deserted",
            static_cast<int32_t>(cost), deserted);
    else
      t2msg(m, "Upkeep cost for the troops was %d gold this season. You couldn't afford this and the troops are getting angry.",
            static_cast<int32_t>(cost));
  }
}
