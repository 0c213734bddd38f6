// Stand-ins until these screens are written: each is left at once.
#include "turn/screens/recruit.h"

#include "foundation/fatal.h"

void buildarmy(int32_t lnr, int32_t player) {
  (void)lnr;
  (void)player;
  dbgprintf("buildarmy: not built yet\n");
}

void hiremercs(int32_t pl, int32_t lnr) {
  (void)pl;
  (void)lnr;
  dbgprintf("hiremercs: not built yet\n");
}

void viewrt(int32_t pl, int32_t lnr) {
  (void)pl;
  (void)lnr;
  dbgprintf("viewrt: not built yet\n");
}

void viewmit(int32_t pl, int32_t lnr, int32_t cnr) {
  (void)pl;
  (void)lnr;
  (void)cnr;
  dbgprintf("viewmit: not built yet\n");
}
