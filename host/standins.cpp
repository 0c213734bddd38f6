#include "host/standins.h"


#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "game/rules_links.h"


void standin_enablegameinfomods() {
  dbgprintf("EnableGameInfoMods: %d mods in the game; mods are not executed yet\n", gameinfo.lastmod + 1);
}

void standin_updatemods() {}
