// Stand-in until the network menu is written: it is left at once.
#include "net/screens/netmenu.h"

#include "foundation/fatal.h"

int32_t networkmenu() {
  dbgprintf("networkmenu: not built yet\n");
  return 0;
}
