#include "tests/support/game/testgame_siege.h"

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/commanders.h"
#include "game/landunits.h"
#include "game/mercbands.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_unit.h"
#include "game/squadunits.h"
#include "game/rules_forts.h"
#include "game/units.h"
#include "tests/support/game/fixturegame.h"
#include "turn/orders.h"

namespace {

enum { SIEGESEER = 235 };  // the ability that foresees a disaster where its bearer stands

// The fixture's units carry each nation's shipped types by now.
struct kinds {
  int32_t leader, troop;
};
kinds kindsof(int32_t k) {
  switch (k) {
    case FIXA: return {unit[1].mnr, unit[2].mnr};
    case FIXB: return {unit[14].mnr, unit[10].mnr};
    case FIXC: return {unit[21].mnr, unit[17].mnr};
    default: return {unit[28].mnr, unit[29].mnr};
  }
}

// A commander of k in the province with the order, leading n troops in a
// squad of his own.
int32_t army(int32_t k, int32_t lnr, int32_t n, int32_t order) {
  const kinds t = kindsof(k);
  const int32_t c = newcom(t.leader, k);
  quitif(c < 0, "siege: no commander");
  setunitlnr(com[c].unr, lnr);
  unit[com[c].unr].home = static_cast<int16_t>(lnr);
  com[c].host_order = static_cast<uint8_t>(order);
  if (n > 0) {
    com[c].snr[0] = k * SQUADSPERKDM + 300 + c;
    newunits(t.troop, k, n, lnr, com[c].snr[0]);
  }
  return c;
}

}  // namespace

void siegescenario() {
  // The scenario's own draws (names, paths) are the same in every run.
  seedrandom(4711);
  for (int32_t k = FIXA; k <= FIXC; k++) kingdom[k].gold = 900;
  // C plays by hand and sends no orders after the first month, so that no
  // computer player of C raises a relief army to lift the siege: its
  // commanders keep the orders written here for the three months.
  kingdom[FIXC].controller = CTRL_HUMAN;
  // The fixture's queues hold made-up types; this game recruits nothing.
  for (int32_t p = 1; p <= landcount; p++) land[p].uqlen = land[p].cqlen = land[p].upaid = land[p].cpaid = 0;

  // C's fortress in A's countryside: one army of A and two of B around it,
  // a few defenders inside.
  landrec &s = land[SIEGEPROV];
  s.owner = FIXA;
  s.fortowner = FIXC;
  s.fort = FT_FORTRESS;
  s.defleft = static_cast<int16_t>(fortdef(FT_FORTRESS, SIEGEPROV));
  army(FIXA, SIEGEPROV, 4, 0);
  army(FIXB, SIEGEPROV, 5, 0);
  army(FIXB, SIEGEPROV, 5, 0);
  army(FIXC, SIEGEPROV, 1, 0);

  // A new fort begun in A's province, an addition to A's capital.
  landrec &n = land[SIEGENEWFORT];
  n.fortinconstr = static_cast<int8_t>(startfort(FIXA, SIEGENEWFORT));
  n.constrturns = 1;
  com[army(FIXA, SIEGENEWFORT, 0, ORD_BUILDFORT)]._a1 = n.fortinconstr;
  land[SIEGEADDITION].fortinconstr = SIEGEADDTYPE;
  land[SIEGEADDITION].constrturns = 1;
  com[army(FIXA, SIEGEADDITION, 0, ORD_BUILDFORT)]._a1 = SIEGEADDTYPE;

  // Unruly provinces with patrols.
  land[SIEGEPATROLA].unrest = 90;
  land[SIEGEPATROLB].unrest = 160;
  army(FIXA, SIEGEPATROLA, 6, ORD_PATROL);
  army(FIXB, SIEGEPATROLB, 6, ORD_PATROL);

  // Company 0 waits for hire; company 1 serves B, its contract ending this
  // month. Both have bids, already taken from the treasuries.
  const kinds ind = kindsof(0);
  const int32_t c = popmercs("The Iron Oath", "Hadrek", ind.leader, ind.troop, 5, 3, 60, 10, 80);
  quitif(c < 0 || merc[SIEGEHIRED].leader != c, "siege: no second company");
  mercrec &h = merc[SIEGEHIRED];
  h.employer = FIXB;
  h.monthsleft = 1;
  const int32_t snr = FIXB * SQUADSPERKDM + 400;
  for (int32_t u = firstsquadunit(com[c].snr[0]); u >= 0; u = nextsquadunit(com[c].snr[0], u)) {
    setunitlnr(u, FIXCAPB);
    unit[u].owner = FIXB;
    if (u != com[c].unr) setunitsnr(u, snr);
  }
  setunitlnr(com[c].unr, FIXCAPB);
  unit[com[c].unr].owner = FIXB;
  com[c].snr[0] = snr;
  // Its captain foresees every disaster in B's capital, so that no random
  // event ends the company before its contract does.
  unitrec &captain = unit[com[c].unr];
  for (int32_t i = 0; i < 4; i++)
    if (captain.fxid[i] == 0) {
      captain.fxid[i] = SIEGESEER;
      captain.fxval[i] = 100;
      break;
    }
  kingdom[FIXA].mercbid[0] = 60;
  kingdom[FIXA].mercland[0] = FIXCAPA;
  kingdom[FIXA].mercbid[SIEGEHIRED] = 50;
  kingdom[FIXA].mercland[SIEGEHIRED] = FIXCAPA;
  kingdom[FIXB].mercbid[SIEGEHIRED] = 30;
  kingdom[FIXB].mercland[SIEGEHIRED] = FIXCAPB;
  kingdom[FIXA].gold -= 110;
  kingdom[FIXB].gold -= 30;
}
