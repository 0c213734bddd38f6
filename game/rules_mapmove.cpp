#include "game/rules_mapmove.h"
#include "game/fxcodes.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "gamedata/monsters.h"
#include "game/rules_dump.h"

int32_t getmapmove(int32_t unr) {
  bug3(unr < 0 || unr > highestunit, "getmapmove: bad unr", unr);
  const unitrec &u = unit[unr];
  if (u.mnr < 0 || u.mnr > MAXMNR) return 0;
  const monrow &m = mondata[u.mnr];
  int32_t mv = m.mapmove + getunitfx(unr, AB_MAPSPEED, 1);
  if (mv >= 3 || !canfly(unr)) return mv;
  // Flying speeds up a slow walker, but not over the sea, nor off the map
  // for a kind that lives in water.
  if (u.lnr >= 0 && u.lnr <= MAXLNR && (landgeo[u.lnr].terrain & TER_SEA)) return mv;
  if (u.lnr < 0 && (m.flags & (MF_AMPHIBIAN | MF_AQUATIC))) return mv;
  return mv + 1;
}

int32_t armymapmove(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return 0;
  int32_t cu = com[cnr].unr;
  if (cu < 0 || cu >= MAXUNITS || unit[cu].hp <= 0) return 0;
  int32_t slowest = getmapmove(cu);
  int32_t p = unit[cu].lnr;
  // The province's list holds every living unit standing there, in unit order.
  for (int32_t u = firstlandunit(p); u >= 0; u = nextlandunit(p, u)) {
    if (u == cu || unit[u].hp <= 0 || unit[u].lnr != p || unit[u].snr == -1) continue;
    if (!isunitofcom(u, cnr)) continue;
    int32_t mv = getmapmove(u);
    if (mv < slowest) slowest = mv;
  }
  return slowest;
}
