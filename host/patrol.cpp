/*
 * Weighs the patrols of a province's owner by walking the units that stand there and adding up
 * precision, mobility and patrol skill. A commander counts by his own order, a squad member by his
 * leader's, so leaders are looked up through the caller's index or a memo local to the call.
 * patrolcomseen is set afresh by each call, so read it before the next one.
 */
#include "host/patrol.h"

#include "foundation/fatal.h"
#include "game/enchantments.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_actionpoints.h"
#include "game/rules_combat.h"
#include "game/rules_orvane.h"
#include "game/rules_squads.h"
#include "gamedata/monsters.h"
#include "turn/orders.h"

int32_t patrolcomseen;

namespace {

enum { EN_WATCHERS = 15 };  // a global enchantment that makes every patrol of its owner keen
enum { NOTPATROLLING = 666 };  // a first argument that keeps the patrol order out of the count

bool patrolling(int32_t cnr) {
  return cnr >= 0 && com[cnr].host_order == ORD_PATROL && com[cnr]._a1 != NOTPATROLLING;
}

}  // namespace

int32_t destealthstr(int32_t lnr, int32_t withdef, const squadleaderindex *index) {
  quitif(lnr < 0 || lnr > MAXLNR, "destealthstr: bad lnr");
  patrolcomseen = 0;
  const landrec &l = land[lnr];
  int32_t sum = 0;
  squadleadermemo leaders;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    const unitrec &r = unit[u];
    if (r.owner != l.owner) continue;
    const bool flies = (mondata[r.mnr].flags & MF_FLYING) != 0;
    if (r.cnr < 0) {
      if (r.snr < 0 || !patrolling(index ? index->of(r.snr) : leaders.of(r.snr))) continue;
      sum += getprec(u) + (flies ? 30 : getmaxap(u, 1)) + 20 * getunitfx(u, AB_PATROLBONUS, 1);
    } else if (patrolling(r.cnr)) {
      // A commander's precision and movement count double: precision 10 with flight gives 2 * 10 +
      // 60 = 80, against 40 for such a squad member.
      sum += 2 * getprec(u) + (flies ? 60 : 2 * getmaxap(u, 1)) + 20 * getitemfx(r.cnr, AB_PATROLBONUS, 1);
      patrolcomseen = 1;
    }
  }
  if (withdef && l.defence >= 15) sum += (l.defence - 14) * 20;
  const int32_t e = findench(EN_WATCHERS, -1, -1);
  // The 500 needs a sum of at least 1, so it adds nothing where there is no strength to begin
  // with; after the division it is worth 50.
  if (e >= 0 && sum >= 1 && ench[e].eowner == l.owner && friendlyorv(l.owner, lnr) >= 1) sum += 500;
  sum /= 10;
  dbgprintf2("  destealth str in land %s = %d\n", l.name, sum);
  return sum;
}
