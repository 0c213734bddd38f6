// Stand-ins until these screens are written: each is left at once.
#include "turn/screens/nationmenus.h"

#include "foundation/fatal.h"

// Each screen here logs a line and returns at once. The two that have a result return 0, which
// act() in the province view takes as neither a province (above 0) nor a commander (below 0), so
// the view stays put.
int32_t nationoverview(int32_t pl) {
  (void)pl;
  dbgprintf("nationoverview: not built yet\n");
  return 0;
}

void halloffame(int32_t pl) {
  (void)pl;
  dbgprintf("halloffame: not built yet\n");
}

void pretenders() {
  dbgprintf("pretenders: not built yet\n");
}

void vt(int32_t pl) {
  (void)pl;
  dbgprintf("vt: not built yet\n");
}

void orvaneinfo(int32_t nation, int32_t lnr) {
  (void)nation;
  (void)lnr;
  dbgprintf("orvaneinfo: not built yet\n");
}

int32_t statsmenu(int32_t nation) {
  (void)nation;
  dbgprintf("statsmenu: not built yet\n");
  return 0;
}

void mapfilters(int32_t nation) {
  (void)nation;
  dbgprintf("mapfilters: not built yet\n");
}
