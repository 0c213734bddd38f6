// Stand-ins until these screens are written: each is left at once.
#include "turn/screens/armysetup.h"

#include "foundation/fatal.h"

void tu(int32_t player, int32_t lnr, int32_t cnr, int32_t dest) {
  (void)player;
  (void)lnr;
  (void)cnr;
  (void)dest;
  dbgprintf("tu: not built yet\n");
}

void provdefence(int32_t nation, int32_t lnr) {
  (void)nation;
  (void)lnr;
  dbgprintf("provdefence: not built yet\n");
}
