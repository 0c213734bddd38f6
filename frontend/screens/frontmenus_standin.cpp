// Stand-ins until these screens are written: each is left at once.
#include "frontend/screens/frontmenus.h"

#include "foundation/fatal.h"

void prefsmenu() { dbgprintf("prefsmenu: not built yet\n"); }

void starttutorial() { dbgprintf("starttutorial: not built yet\n"); }

int32_t browsepretenders(const char *, int32_t, int32_t kind, char *, int32_t selectmode) {
  dbgprintf("browsepretenders %d %d\n", kind, selectmode);
  dbgprintf("browsepretenders: not built yet\n");
  return -1;
}
