// Stand-in until the magic item box is written: left at once.
#include "info/screens/itembox.h"

#include "foundation/fatal.h"

void mibox(int32_t item) {
  (void)item;
  dbgprintf("mibox: not built yet\n");
}
