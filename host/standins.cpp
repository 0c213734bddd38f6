#include "host/standins.h"


#include "foundation/fatal.h"
#include "game/halloffame.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "game/rules_links.h"

void standin_ai_run(int32_t kdm) { dbgprintf2("ai_run %d: no computer player yet, stored orders kept\n", kdm); }

void standin_clearbattlestatus(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "clearbattlestatus: bad unr");
  unitrec &u = unit[unr];
  u.aff &= AFF_KEEP;
  u.ben &= BEN_KEEP;
  u.ben2 &= BEN2_KEEP;
}

void standin_prophetdied(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "prophetdied: bad unr");
  unitrec &u = unit[unr];
  setunithp(unr, 0);
  setunitlnr(unr, -1);
  u.snr = -1;
  int32_t c = u2c(unr);
  if (c < 0) return;
  comrec &cm = com[c];
  cm.deaths++;
  cm.host_order = 0;
  for (int32_t &s : cm.snr) s = -1;
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if (kingdom[k].prophet == c) {
      kingdom[k].prophet = -6;
      dbgprintf("  Prophet for kingdom %d has died\n", k);
    }
  if ((u.ben2 & BEN2_PRETENDER) || isinhof(c)) return;
  setcomunr(c, -1);
  u.cnr = -1;
  while (highestcom >= 0 && com[highestcom].unr < 0) highestcom--;
}

void standin_enablegameinfomods() {
  dbgprintf("EnableGameInfoMods: %d mods in the game; mods are not executed yet\n", gameinfo.lastmod + 1);
}

void standin_updatemods() {}
