// Stand-ins until these screens are written: each is left at once.
#include "turn/screens/research.h"

#include "foundation/fatal.h"

void viewresearch(int32_t pl) {
  (void)pl;
  dbgprintf("viewresearch: not built yet\n");
}

void viewench(int32_t pl) {
  (void)pl;
  dbgprintf("viewench: not built yet\n");
}
