// Stand-in until the host driver is written: it says that no turn was
// processed, and leaves every game file as it was.
#include "host/hostturn.h"

#include <cstdio>

#include "foundation/fatal.h"

int32_t hostturn(const char *gname, int32_t turn) {
  dbgprintf("hostturn: %s (turn %d): the host driver is not built yet, nothing hosted\n", gname, turn);
  printf("hostturn: %s (turn %d): the host driver is not built yet, nothing hosted\n", gname, turn);
  fflush(stdout);
  return 0;
}
