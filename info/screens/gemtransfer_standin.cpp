// Stand-in until the transfer box is written: it is left at once.
#include "info/screens/gemtransfer.h"

#include "foundation/fatal.h"

void tgems(int32_t cnr1, int32_t cnr2) { dbgprintf("tgems %d %d: not built yet\n", cnr1, cnr2); }
