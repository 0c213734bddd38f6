// Stand-in until the item slot rules land: every item stays where it is and
// only the item bonuses are recomputed.
#include "battle/aftermath.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "magic/items.h"

void eir(int32_t unr, int32_t) {
  if (unr < 0 || unr >= MAXUNITS) return;
  int32_t c = u2c(unr);
  if (c >= 0) getiba(c);
}
