// Stand-ins until the battle replays are written: each is left at once.
#include "turn/screens/replays.h"

#include "foundation/fatal.h"

void Playvcr(int32_t pl, const char *gname, int32_t n) { dbgprintf("Playvcr %d %s %d: not built yet\n", pl, gname, n); }

void viewvcrs(int32_t pl, int32_t lnr, int32_t count, const char *gname) {
  (void)pl, (void)lnr, (void)count, (void)gname;
  dbgprintf("viewvcrs: not built yet\n");
}
