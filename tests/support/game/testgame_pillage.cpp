#include "tests/support/game/testgame_pillage.h"

#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/squadunits.h"

namespace {

void moveunit(int32_t u, int32_t lnr, int32_t snr) {
  setunitlnr(u, lnr);
  setunitsnr(u, snr);
}

}  // namespace

void pillagescenario() {
  // Bertil and his four soldiers leave B's capital to pillage next door.
  const int32_t bertil = com[PILLAGER].unr;
  moveunit(bertil, PILLAGEPROV, -1);
  for (int32_t u = 10; u <= 13; u++) moveunit(u, PILLAGEPROV, unit[u].snr);
  land[PILLAGEPROV].population = PILLAGEPOP;
  com[PILLAGER].host_order = 30;
  com[PILLAGER].kills = 40;
  com[PILLAGER].meleekills = 3;

  // Wren hands A's province 6 to B's god, who stands there.
  moveunit(com[RELQCOM].unr, RELQPROV, -1);
  com[RELQCOM].host_order = 66;
  moveunit(com[FIXGODB].unr, RELQPROV, -1);

  // One of the prophet's soldiers goes off alone into allied land; the
  // soldiers who will stand alone in hostile land wait in friendly land
  // until the battles of the month are over (see placeloners).
  moveunit(LONEALLY, LONEALLYPROV, -1);
  moveunit(LONEENEMY, FIXCAPC, -1);

  // Famous deeds: the prophet and Kael have fought. The hall counts all its
  // entries, so a newly hired mercenary captain does not push one of them
  // out of what the master file keeps.
  com[FIXPROPHETA].kills = 25;
  com[FIXPROPHETA].deaths = 1;
  com[FIXLEADERC].meleekills = 6;
  gameinfo.hofsize = HOFLEN;
}

void placeloners() {
  if (unit[LONEENEMY].hp > 0) moveunit(LONEENEMY, LONEENEMYPROV, -1);
  if (unit[LONEINDEP].hp > 0 && unit[LONEINDEP].lnr != LONEINDEPPROV) moveunit(LONEINDEP, LONEINDEPPROV, -1);
}
