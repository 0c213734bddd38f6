// Stand-ins until the unit information boxes are written: each is left at once.
#include "info/screens/unitbox.h"

#include "foundation/fatal.h"

void ustatbox(int32_t unr, int32_t, int32_t, int32_t mode) { dbgprintf("ustatbox %d %d: not built yet\n", unr, mode); }

void mnrstatbox(int32_t mnr, int32_t mode) { dbgprintf("mnrstatbox %d %d: not built yet\n", mnr, mode); }
