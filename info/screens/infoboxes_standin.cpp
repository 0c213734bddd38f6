// Stand-ins until these screens are written: each is left at once.
#include "info/screens/infoboxes.h"

#include "foundation/fatal.h"

void graphscreen(int32_t viewer) {
  (void)viewer;
  dbgprintf("graphscreen: not built yet\n");
}

void featbox(int32_t fnr, int32_t lnr) {
  (void)fnr;
  (void)lnr;
  dbgprintf("featbox: not built yet\n");
}

void castlebox(int32_t player, int32_t lnr, int32_t forttype) {
  (void)player;
  (void)lnr;
  (void)forttype;
  dbgprintf("castlebox: not built yet\n");
}
