// Stand-ins until these screens are written: each is left at once.
#include "info/screens/letters.h"

#include "foundation/fatal.h"

void msgscreen(int32_t pl) {
  (void)pl;
  dbgprintf("msgscreen: not built yet\n");
}
