// Stand-in until the item box is written: it is left at once.
#include "info/screens/itembox.h"

#include "foundation/fatal.h"

void mibox(int32_t item) {
  (void)item;
  dbgprintf("mibox: not built yet\n");
}
