// Stand-ins until these screens are written: each is left at once.
#include "worldmap/screens/thrones.h"

#include "foundation/fatal.h"

void thronescreen(int32_t player) {
  (void)player;
  dbgprintf("thronescreen: not built yet\n");
}
