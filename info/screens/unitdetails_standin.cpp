// Stand-in until the detailed statistics are written: left at once.
#include "info/screens/unitdetails.h"

#include "foundation/fatal.h"

void ds(int32_t unr, int32_t mnr, int32_t index) {
  (void)unr;
  (void)mnr;
  (void)index;
  dbgprintf("ds: not built yet\n");
}
