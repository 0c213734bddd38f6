// Stand-in until the real one lands: it logs and records no earlier forts,
// since which forts a kingdom may build is not decided here yet.
#include "host/forts.h"

#include "foundation/fatal.h"
#include "game/records_land.h"

void maxfort(int32_t lnr) {
  if (lnr < 0 || lnr > landcount) return;
  dbgprintf2("maxfort %d %d %d\n", land[lnr].fortowner, lnr, land[lnr].fort);
  quitif(land[lnr].fortowner < 0, "maxfort");
}
