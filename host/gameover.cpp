#include "host/gameover.h"

#include "foundation/fatal.h"
#include "game/settings.h"

int32_t hostgameover;

void endgame() {
  if (netmode == 1) {
    dbgprintf("Game over: the server goes on with its other games\n");
    hostgameover = 1;
    return;
  }
  quit("");
}
