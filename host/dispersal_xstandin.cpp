// Stand-in until the real one lands: the morale roll of each unit decides
// between fleeing and deserting.
#include "host/dispersal.h"

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_unit.h"
#include "game/rules_unitstats.h"
#include "game/squadunits.h"
#include "game/units.h"
#include "host/battlesupport.h"

int32_t disperseunits(int32_t kdm, int32_t lnr, int32_t *fled, int32_t *killed) {
  dbgprintf("disperseunits %d %d\n", kdm, lnr);
  int32_t nfled = 0, nkilled = 0;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    if (unit[u].owner != kdm) continue;
    int32_t mor = getmaxmorale(u) + ndrn(6, 2);
    if (ndrn(6, 2) + 10 > mor) {
      killunit(u);
      nkilled++;
    } else {
      setunitsnr(u, -1);
      setunitlnr(u, LNR_DISPERSED);
      nfled++;
    }
  }
  if (fled) *fled = nfled;
  if (killed) *killed = nkilled;
  return nfled + nkilled;
}
