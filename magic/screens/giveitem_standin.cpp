// Stand-ins until the item transfer dialog is written: each is left at once.
#include "magic/screens/giveitem.h"

#include "foundation/fatal.h"

int32_t giveitem(int32_t cnr, int32_t lnr, int32_t slot, int32_t tolab) {
  dbgprintf("giveitem %d %d %d %d: not built yet\n", cnr, lnr, slot, tolab);
  return 0;
}

int32_t choosecom(const char *title, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                  int32_t, int32_t) {
  dbgprintf("choosecom %s: not built yet\n", title ? title : "");
  return -1;
}
