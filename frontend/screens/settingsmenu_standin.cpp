// Stand-ins until these screens are written: each is left at once.
#include "frontend/screens/settingsmenu.h"

#include "foundation/fatal.h"

void settingsmenu(int32_t kingdom, const char *gname, int32_t turn, int32_t gamenbr, int32_t reserved, int32_t turnkey) {
  (void)kingdom;
  (void)gname;
  (void)turn;
  (void)gamenbr;
  (void)reserved;
  (void)turnkey;
  dbgprintf("settingsmenu: not built yet\n");
}
