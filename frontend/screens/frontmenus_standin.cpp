// Stand-ins until these screens are written: each is left at once.
#include "frontend/screens/frontmenus.h"

#include "foundation/fatal.h"

void prefsmenu() { dbgprintf("prefsmenu: not built yet\n"); }

void starttutorial() { dbgprintf("starttutorial: not built yet\n"); }
