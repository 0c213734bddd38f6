// Stand-ins until these screens are written: each is left at once.
#include "turn/screens/battlelist.h"

#include "foundation/fatal.h"

void viewvcrsums(int32_t pl, int32_t lnr, int32_t count, const char *gname) {
  (void)pl;
  (void)lnr;
  (void)count;
  (void)gname;
  dbgprintf("viewvcrsums: not built yet\n");
}
