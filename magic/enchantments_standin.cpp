// Stand-in until the magic rules' enchantment search lands: the same match
// as findench with the owner taken by team.
#include "magic/enchantments.h"

#include "game/records_ench.h"
#include "game/rules_alliance.h"

int32_t findenchally(int32_t kind, int32_t target, int32_t kingdom) {
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++) {
    const enchrec &r = ench[e];
    if (r.kind <= 0 || (kind != -1 && r.kind != kind) || r.elnr != target) continue;
    if (kingdom != -1 && !allied(r.eowner, kingdom)) continue;
    return e;
  }
  return -1;
}
