#include "tests/support/game/testgame_battle.h"

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"

battlecoms batcoms;

namespace {

enum { BATFROZENORDER = 310 };  // the ability that keeps a commander's order as it is

// The fixture's shipped types of a nation, read off its armies.
struct natarmy {
  int32_t troop, leader;
};

natarmy armyof(int32_t troopunit, int32_t leaderunit) { return {unit[troopunit].mnr, unit[leaderunit].mnr}; }

int32_t army(const natarmy &t, int32_t n, int32_t owner, int32_t lnr, uint8_t order, int32_t to) {
  int32_t c = popgang(t.troop, t.leader, n, owner, lnr);
  quitif(c < 0, "testgame battle: no army made");
  com[c].host_order = order;
  com[c]._a1 = to;
  return c;
}

void hold(int32_t lnr, int32_t owner, int32_t fortowner, int32_t fort) {
  landrec &l = land[lnr];
  l.owner = static_cast<int16_t>(owner);
  l.fortowner = static_cast<int16_t>(fortowner);
  l.fort = static_cast<uint8_t>(fort);
  l.defence = 0;
}

}  // namespace

void battlescenario() {
  seedrandom(FIXTUREGAMENBR);  // the armies' names are drawn: the same game every time
  const natarmy a = armyof(2, 1), b = armyof(10, 14), c = armyof(17, 21);
  hold(BATRAIDFROM, FIXA, FIXA, 0);
  hold(BATEMPTY, FIXC, FIXC, 0);
  hold(BATCLASHC, FIXC, FIXC, 0);
  hold(BATSTORMED, FIXB, FIXC, 1);
  land[BATSTORMED].defleft = 0;  // the walls are down
  land[BATSIEGE].defence = 0;     // the relief meets the sieging army alone

  // Strong enough to break the siege however the month's draws fall.
  batcoms.relief = army(a, 20, FIXA, BATRELIEFFROM, 1, BATSIEGE);
  batcoms.raider = army(a, 3, FIXA, BATRAIDFROM, 1, BATEMPTY);
  // Strong enough that they always meet on the border (each above the roll of 350
  // in strength); A wins however C forms its army.
  batcoms.borderA = army(a, 130, FIXA, BATRAIDFROM, 1, BATCLASHC);
  batcoms.borderC = army(c, 90, FIXC, BATCLASHC, 1, BATRAIDFROM);
  batcoms.stormer = army(b, 15, FIXB, BATSTORMED, 31, 0);
  batcoms.keeper = army(c, 3, FIXC, BATSTORMED, 0, 0);
  // A straggler of the patrol's squad in another province drops out of it.
  batcoms.patroller = 5;  // Bertil, who leads the fixture's squad in B's capital
  com[batcoms.patroller].host_order = 46;
  com[batcoms.patroller]._a1 = BATPATROLTO;
  setunitlnr(13, 10);
  batcoms.sneaker = FIXSCOUTA;
  unitrec &scout = unit[com[FIXSCOUTA].unr];
  scout.fxid[0] = 108;  // stealthy, so that he may sneak
  scout.fxval[0] = 40;
  com[FIXSCOUTA].host_order = 2;
  com[FIXSCOUTA]._a1 = BATSNEAKTO;
  // C is a computer player: its armies keep the orders written here, and it
  // raises no defence in the province A takes without a fight, nor in the one
  // where the border armies fight, so that only C's army meets A's there.
  for (int32_t cnr = 0; cnr <= highestcom; cnr++) {
    const int32_t u = com[cnr].unr;
    if (u < 0 || unit[u].hp <= 0 || unit[u].owner != FIXC) continue;
    for (int32_t i = 0; i < 4; i++)
      if (unit[u].fxid[i] == 0) {
        unit[u].fxid[i] = BATFROZENORDER;
        unit[u].fxval[i] = 1;
        break;
      }
  }
  land[BATEMPTY].population = land[BATCLASHC].population = 0;
}
