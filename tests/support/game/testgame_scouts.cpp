#include "tests/support/game/testgame_scouts.h"

#include "foundation/random.h"
#include "game/commanders.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"

namespace {

void scoutsleader(int32_t mnr, int32_t owner, int32_t lnr, int32_t order, int32_t a1) {
  const int32_t c = newcom(mnr, owner);
  if (c < 0) return;
  setunitlnr(com[c].unr, lnr);
  unit[com[c].unr].age = 30;
  com[c].host_order = static_cast<uint8_t>(order);
  com[c]._a1 = a1;
}

}  // namespace

void scoutsscenario() {
  // New commanders draw their names and paths: the same each time.
  seedrandom(4711);
  kingdom[FIXC].controller = CTRL_HUMAN;
  // No defence and no patrols: neither the sneaker nor the raider is caught.
  land[SCOUTPROV].defence = 0;
  land[RAIDEDPROV].defence = 0;
  // A's god sees every province where A's orvane lies, and the orvane spreads
  // each turn: into SCOUTPROV too, where its full sight would stand in place
  // of the ranger's report. The scouts here see without it.
  ench[0].kind = 0;
  scoutsleader(RANGERTYPE, FIXA, SCOUTPROV, 2, 0);
  scoutsleader(RAIDERTYPE, FIXC, SCOUTPROV, 65, RAIDEDPROV);
  kingdom[FIXB].prophet = -1;
  com[NEWPROPHET].host_order = 10;
}
