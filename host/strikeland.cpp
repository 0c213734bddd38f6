/*
 * Rolls separately for each unit in a province, hits those that fail to escape, and returns how
 * many ended without hit points.
 */
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "host/events.h"
#include "magic/hitunit.h"

int32_t strikeland(int32_t attacker, int32_t lnr, int32_t chance, int32_t kind, int32_t value, uint32_t flag1,
                   uint32_t flag2) {
  quitif(lnr < 0 || lnr > MAXLNR, "strikeland: bad lnr");
  int32_t killed = 0;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    // random(100) gives 0 to 99, so chance 100 hits all and 0 none.
    if (random(100) >= chance) continue;
    hitunit(attacker, u, static_cast<int64_t>(value), kind, flag1, flag2, 1, 3, -1);
    if (unit[u].hp <= 0) killed++;
  }
  return killed;
}
