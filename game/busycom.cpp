#include "game/busycom.h"

#include "foundation/fatal.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "game/rules_squads.h"

namespace {

// Sneaking, the three kinds of assassination and seduction, preaching in
// secret and infiltration: all of them are carried out unseen.
bool busyorder(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return false;
  switch (com[cnr].host_order) {
    case 2: case 34: case 43: case 48: case 67: case 68: case 72: return true;
    default: return false;
  }
}

}  // namespace

int32_t isbusycom(int32_t unr) {
  if (unr < 0) return 0;
  quitif(unr >= MAXUNITS, "isbusycom: bad unr");
  int32_t c = u2c(unr);
  if (c >= 0) return busyorder(c) ? 1 : 0;
  if (!(monflags(unr) & MF_STEALTHY) || unit[unr].snr < 0) return 0;
  return busyorder(findsquadcom2(unit[unr].snr)) ? 1 : 0;
}
