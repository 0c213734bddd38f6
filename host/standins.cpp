#include "host/standins.h"

#include <algorithm>

#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_costs.h"
#include "game/rules_links.h"

void standin_ai_run(int32_t kdm) { dbgprintf2("ai_run %d: no computer player yet, stored orders kept\n", kdm); }

void standin_refundrecruits(int32_t lnr) {
  quitif(lnr < 0 || lnr >= MAXLANDS, "refundrecruits: bad lnr");
  landrec &l = land[lnr];
  if (l.fortowner >= 0 && l.fortowner < MAXKINGDOMS) {
    // Only entries inside the queue were ever paid for.
    int64_t g = kingdom[l.fortowner].gold;
    int32_t nc = std::min<int32_t>(l.cpaid, std::clamp<int32_t>(l.cqlen, 0, CQUEUELEN));
    int32_t nu = std::min<int32_t>(l.upaid, std::clamp<int32_t>(l.uqlen, 0, UQUEUELEN));
    for (int32_t i = 0; i < nc; i++)
      if (l.cqueue[i] >= 0 && l.cqueue[i] <= MAXMNR) g += getgcost(l.cqueue[i], 1);
    for (int32_t i = 0; i < nu; i++)
      if (l.uqueue[i] >= 0 && l.uqueue[i] <= MAXMNR) g += getgcost(l.uqueue[i], 0);
    kingdom[l.fortowner].gold = static_cast<int32_t>(std::min<int64_t>(g, INT32_MAX));
  }
  l.cpaid = l.upaid = 0;
  l.cqlen = l.uqlen = 0;
}

void standin_enablegameinfomods() {
  dbgprintf("EnableGameInfoMods: %d mods in the game; mods are not executed yet\n", gameinfo.lastmod + 1);
}

void standin_updatemods() {}
