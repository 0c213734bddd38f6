// Stand-ins until these screens are written: each is left at once.
#include "turn/screens/replays.h"

#include "foundation/fatal.h"

void viewvcrs(int32_t pl, int32_t lnr, int32_t count, const char *gname) {
  (void)pl;
  (void)lnr;
  (void)count;
  (void)gname;
  dbgprintf("viewvcrs: not built yet\n");
}
