// Stand-in until the design screens are written: a human kingdom cannot get
// a god yet, so no game is made.
#include "frontend/screens/design.h"

#include "foundation/fatal.h"

int32_t dg(int32_t n, int32_t, int32_t, const char *gname, int32_t) {
  failf("The pretender design screens are not built yet: no god for nation %d of game '%s'", n, gname ? gname : "");
}
