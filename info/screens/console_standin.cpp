// Stand-in until the debug console is written: it is left at once.
#include "info/screens/console.h"

#include "foundation/fatal.h"

void debugconsole(int32_t player) { dbgprintf("debugconsole %d: not built yet\n", player); }
