#include "tests/support/game/testgame_duel.h"

#include <initializer_list>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "tests/support/game/fixturegame.h"

namespace {

// B leaves before the first month: its people and provinces are nobody's.
void duelremove(int32_t k) {
  for (int32_t c = 0; c <= highestcom; c++) {
    int32_t u = com[c].unr;
    if (u >= 0 && unit[u].owner == k) {
      unit[u].cnr = -1;
      setcomunr(c, -1);
    }
  }
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].owner == k && unit[u].hp > 0) {
      setunithp(u, 0);
      setunitlnr(u, -1);
    }
  for (int32_t l = 1; l <= landcount; l++) {
    landrec &r = land[l];
    if (r.owner == k) r.owner = 0;
    if (r.fortowner == k) r.fortowner = 0;
  }
  kingdomrec &kd = kingdom[k];
  kd.controller = CTRL_OUT;
  kd.teamleader = static_cast<int16_t>(k);
  kd.god = -1;
  kd.prophet = -1;
  for (int32_t i = 0; i < HOFLEN; i++)
    if (scorelist[i] >= 0 && com[scorelist[i]].unr < 0) scorelist[i] = -1;
}

}  // namespace

void duelscenario() {
  seedrandom(FIXTUREGAMENBR);  // the armies' names are drawn: the same game every time
  for (int32_t p = 1; p <= landcount; p++) {
    landrec &l = land[p];
    l.uqlen = l.cqlen = 0;
    l.upaid = l.cpaid = 0;
    l.crepeat = l.urepeat = 0;
  }
  duelremove(FIXB);
  kingdom[FIXC].controller = CTRL_HUMAN;
  kingdom[FIXA].gold = kingdom[FIXC].gold = 900;
  gameinfo.victory = VIC_CONQUER;
  gameinfo.winner = -1;
  for (int32_t k : {FIXA, FIXC}) {
    landrec &cap = land[kingdom[k].capital];
    cap.orvowner = static_cast<int16_t>(k);
    cap.orvane = 2;
    cap.baseres = 150;  // resources to raise the queued recruits each month
  }
  const int32_t troopA = unit[2].mnr, leaderA = unit[1].mnr, troopC = unit[17].mnr, leaderC = unit[21].mnr;
  // A's army stands next to C's capital, whose walls are nearly down.
  land[DUELCAMP].owner = land[DUELCAMP].fortowner = FIXA;
  land[FIXCAPC].defleft = 1;
  quitif(popgang(troopA, leaderA, DUELARMY, FIXA, DUELCAMP) < 0, "duel: no army of A");
  quitif(popgang(troopC, leaderC, DUELGUARD, FIXC, FIXCAPC) < 0, "duel: no guard of C");
}
