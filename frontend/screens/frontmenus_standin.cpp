// Stand-in until the tutorial is written: it is left at once.
#include "frontend/screens/frontmenus.h"

#include "foundation/fatal.h"

void starttutorial() { dbgprintf("starttutorial: not built yet\n"); }
