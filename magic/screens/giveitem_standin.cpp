// Stand-ins until these dialogs are written: each is left at once.
#include "magic/screens/giveitem.h"

#include "foundation/fatal.h"

int32_t giveitem(int32_t cnr, int32_t lnr, int32_t slot, int32_t tolab) {
  (void)cnr, (void)lnr, (void)slot, (void)tolab;
  dbgprintf("giveitem: not built yet\n");
  return 0;
}

int32_t choosecom(const char *title, int32_t kingdom, int32_t lnr, int32_t listcoms, int32_t excluded,
                  int32_t listunits, int32_t cancel, int32_t lab, int32_t thr, int32_t gems, int32_t items) {
  (void)title, (void)kingdom, (void)lnr, (void)listcoms, (void)excluded, (void)listunits, (void)cancel;
  (void)lab, (void)thr, (void)gems, (void)items;
  dbgprintf("choosecom: not built yet\n");
  return -1;
}
