// Counting commanders of a province by their map order.
#include "ai/ordercount.h"

#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"

int32_t nbrcomsorder(int32_t lnr, int32_t order, int32_t attr, int32_t threshold) {
  int32_t n = 0;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    int32_t u = com[c].unr;
    // The body is checked again, so a dead commander or one whose unit stands elsewhere is not
    // counted.
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr != lnr) continue;
    // Both sides are cut to a signed byte so that large order numbers still match: 200 is compared
    // as -56.
    if (static_cast<int8_t>(com[c].host_order) != static_cast<int8_t>(order)) continue;
    if (attr != 0 && getunitfx(u, attr, 1) < threshold) continue;
    n++;
  }
  return n;
}

int32_t nbrorders(int32_t lnr, int32_t order) { return nbrcomsorder(lnr, order, 0, 0); }
