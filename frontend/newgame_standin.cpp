// Stand-in until new game creation is written: it says so and ends the
// program as a failure, since no game was made.
#include "frontend/newgame.h"

#include "foundation/fatal.h"

void cng(const char *gname, int32_t, char *) {
  failf("cng: new game creation is not built yet, no game '%s' made", gname ? gname : "");
}
