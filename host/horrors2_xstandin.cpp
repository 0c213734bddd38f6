// Stand-in until the real one lands: a doom horror type by its class alone, and no attack.
#include "foundation/fatal.h"
#include "game/rules_montypes.h"
#include "host/horrors.h"

int32_t rndfxmnr() { return randmonflags(0, 0, 391, 3, 3); }

void monsterassassination(int32_t cnr, int32_t mnr, int32_t, const char *, int32_t, int32_t) {
  dbgprintf("  monster %d would attack commander %d\n", mnr, cnr);
}
