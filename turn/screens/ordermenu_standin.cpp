// Stand-ins until these screens are written: each is left at once.
#include "turn/screens/ordermenu.h"

#include "foundation/fatal.h"

void changeorder(int32_t cnr) {
  (void)cnr;
  dbgprintf("changeorder: not built yet\n");
}
