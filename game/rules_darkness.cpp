/*
 * Turns the darkness of a unit's province and its darkvision into one penalty, which the combat
 * skills subtract.
 */
#include "game/rules_darkness.h"
#include "game/enchantments.h"
#include "game/monflags.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_predicates.h"
#include "game/rules_statterms.h"

int32_t getdarkvision(int32_t unr) {
  if (unr < 0) return 0;
  const unitrec &u = unit[unr];
  // Undead and demons see fully, so abilities and blessings needn't be asked.
  if (u.mnr >= 0 && u.mnr <= MAXMNR && (mondata[u.mnr].flags & (MF_UNDEAD | MF_DEMON))) return 100;
  if (getunitfx(unr, AB_SEESALL, 1) > 0) return 100;
  int32_t dv = getunitfx(unr, AB_DARKVISION, 1);
  if (issacred(unr)) dv += getbes(u.owner, BE_DARKVISION);
  return dv;
}

int32_t darkpenalty(int32_t unr) {
  if (unr < 0 || getunitfx(unr, AB_SEESALL, 1) > 0) return 0;
  int32_t p = unit[unr].lnr;
  int32_t d = landdarkness(p);
  if (d > 0) {
    int32_t dv = getdarkvision(unr);
    // Darkvision 50 in darkness 2 costs 50 * 3 * 2 / 100 = 3; at 100 or more the cost is 0.
    return dv < 100 ? (100 - dv) * 3 * d / 100 : 0;
  }
  // Under the global darkness even lit provinces are dim to the unseeing.
  bool lit = p >= 0 && findench(EN_DARKLIGHT, p, -1) >= 0;
  // The condition is itself the penalty, 1 or 0, and any darkvision avoids it.
  return findench(EN_DARKNESS, -1, -1) >= 0 && !lit && getdarkvision(unr) < 1;
}
