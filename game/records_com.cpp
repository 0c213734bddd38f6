/*
 * Holds the commander table and empties its slots field by field, not with one memset, so that the
 * squad set-up survives and the body number changes through setcomunr.
 */
#include "game/records_com.h"
#include <cstring>
#include "foundation/fatal.h"
#include "game/landunits.h"

comrec com[MAXCOMS];
int32_t highestcom = -1;

void clearcom(int32_t cnr) {
  if (cnr < 0) return;
  quitif(cnr >= MAXCOMS, "clearcom: bad cnr");
  comrec &c = com[cnr];
  memset(c.name, 0, sizeof c.name);
  setcomunr(cnr, -1);
  for (int32_t i = 0; i < COMSQUADS; i++) {
    c.snr[i] = -1;
    c.sqstate[i] = 0;
  }
  for (int32_t i = 0; i < COMITEMS; i++) c.items[i] = 0;
  c._a1 = c._a2 = c._a3 = c._a4 = 0;
  c.kills = 0;
  // -1 marks an empty entry because 0 already counts as an action.
  for (int32_t i = 0; i < SCRIPTLEN; i++) c.script[i] = -1;
  c.heroab = c.herolvl = c.follow = c.meleekills = 0;
  c.spare = 0;
  c.orvanestr = 0;
  for (int32_t i = 0; i < NPATHS; i++) {
    c.paths[i] = 0;
    c.gems[i] = 0;
    c.battlefx[i] = 0;
  }
  c.host_order = 0;
  c.cxpos = c.cypos = 0;
  c.cord = c.ctarg = 0;
  c.deaths = 0;
  c.spellpos = 0;
  c.viewmark = 0;
  c.castround = 0;
}

void clearcoms() {
  for (int32_t i = 0; i < MAXCOMS; i++) clearcom(i);
  // clearcom never touches highestcom, so it is reset here once all slots are empty.
  highestcom = -1;
}
