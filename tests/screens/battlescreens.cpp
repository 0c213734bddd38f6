#include "tests/screens/battlescreens.h"

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/driver.h"
#include "battleview/battlemsgs.h"
#include "battleview/refresh.h"
#include "tests/support/battle/plainbattle.h"

void shownbattle() {
  plainbattle(12, 0);
  initbattle(PB_LAND, PB_DEF, PB_ATT, 0, 0, 0);
  lbm("random", 1, 1, 1);
  setupbtl(PB_LAND, PB_DEF, PB_ATT);
  bgvisible = 1;
  battlepaused = 1;
  battlemsg("The registry's battle");
}
