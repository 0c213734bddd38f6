// Stand-in until the real one lands: the spell's full gem cost, with no
// boost, no conservative use and no fatigue reduction.
#include "magic/spellcost.h"

#include "gamedata/spells.h"

int32_t spellcost(int32_t, int32_t spell, int32_t, int32_t, int32_t, int32_t *fatigue) {
  if (spell < 0 || spell >= SPELLROWS) {
    if (fatigue) *fatigue = 0;
    return 0;
  }
  int32_t f = spelldata[spell].fatiguecost;
  if (fatigue) *fatigue = f >= 100 ? f % 100 : f;
  return f >= 100 ? f / 100 : 0;
}
