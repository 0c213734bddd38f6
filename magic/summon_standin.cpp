// Stand-in until the summoning codes land: a code of 0 or more is that type,
// any other is the bad code 0.
#include "magic/summon.h"

int32_t dosummon(int32_t, int32_t, int32_t code, int32_t *comflag) {
  if (comflag) *comflag = 0;
  return code >= 0 ? code : 0;
}
