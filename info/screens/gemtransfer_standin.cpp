// Stand-in until the gem transfer box is written: it is left at once.
#include "info/screens/gemtransfer.h"

#include "foundation/fatal.h"

void tgems(int32_t cnr1, int32_t cnr2) {
  (void)cnr1;
  (void)cnr2;
  dbgprintf("tgems: not built yet\n");
}
