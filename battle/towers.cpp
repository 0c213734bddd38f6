/*
 * Fires the towers one by one, each shot picking its own target through gettarget, so a later shot
 * can meet what an earlier one changed. hitwhere leaves the point of impact in the shared hitx and
 * hity, and the shot then either blasts there at once or flies as a missile.
 */
#include "battle/towers.h"

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/missile.h"
#include "battle/soundqueue.h"
#include "battle/target.h"
#include "battleview/missiles.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_predicates.h"
#include "gamedata/weapons.h"
#include "magic/blast.h"

namespace {

void towershot(const towerrec &t, int32_t w, int32_t player) {
  const weaponrow &wd = weapondata[w];
  uint32_t lo = static_cast<uint32_t>(wd.flags), hi = static_cast<uint32_t>(wd.flags >> 32);
  if (batland >= 0 && batland <= MAXLNR && (landgeo[batland].terrain & TER_SEA) && !(lo & WL_ANYWEATHER)) return;
  // The random draw is made only in a storm and for weapons without WL_ANYWEATHER; moving it would
  // shift the generator's later draws. About half of such shots are lost.
  if (isstorm(batland) && !(lo & WL_ANYWEATHER) && random(100) < 50) return;
  int32_t v = gettarget(player, 0, -1, 1);
  if (v < 0) return;
  hitwhere(10, t.x, t.y, unit[v].x, unit[v].y, 1000);
  if (hitx < 0) return;
  if (wd.sound > 0)
    queuesound(static_cast<uint16_t>(wd.sound), static_cast<uint16_t>(fxvolume(t.x, t.y)),
               static_cast<uint16_t>(fxpan(t.x, t.y)));
  // A negative flying sprite means no flight, so the blast lands immediately.
  if (wd.flyspr[0] < 0)
    blastsquare(-1, hitx, hity, 10, wd.dmg, wd.aoe, wd.dt, lo | WL_SHOT, hi, wd.explspr[0], wd.explspr[1], 1, -1, 0);
  else
    addmw(t.x, t.y, hitx, hity, 1, wd.flyspr[0], wd.flyspr[1], -1, 0, -1, w, 0, player, 2, WL_SHOT, 0);
}

}  // namespace

void towerfire(int32_t player) {
  for (int32_t i = 0; i <= lasttower && i < MAXTOWERS; i++) {
    const towerrec &t = towers[i];
    // Tower weapons come from a nation's mod data; one past the table stays silent.
    if (t.weapon == 0 || t.weapon >= WEAPONROWS) {
      dbgprintf("towerfire: tower %d has no weapon %d\n", i, t.weapon);
      continue;
    }
    for (int32_t s = 0; s < t.shots; s++) towershot(t, t.weapon, player);
  }
}
