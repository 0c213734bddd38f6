// Stand-in until the key help is written: it is left at once.
#include "info/screens/keyhelp.h"

#include "foundation/fatal.h"

void keyhelp(int32_t page) { dbgprintf("keyhelp %d: not built yet\n", page); }
