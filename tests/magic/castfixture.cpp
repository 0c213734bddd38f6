/*
 * Builds the battlefield the casting tests play on. castgame must run first: it empties the game,
 * makes the three soldier types and clears the grid. castunit and castcom then place a unit or a
 * commander in CF_LAND at full hit points and deploy it, while castspellrow writes a plain damage
 * spell straight into the shared spelldata table.
 */
#include "tests/magic/castfixture.h"

#include <cstring>

#include "battle/battlestate.h"
#include "battle/grid.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "magic/battlecast.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

void castgame(int32_t w, int32_t h) {
  emptygame(4);
  for (int32_t t : {CF_MAN, CF_BIG, CF_ARCHER}) {
    maketype(t, "Cast Soldier", 10);
    monrow &m = mondata[t];
    m.ap = 12;
    m.str = 10;
    m.att = 10;
    m.def = 10;
    m.mor = 10;
    m.size = 2;
    m.enc = 0;
  }
  mondata[CF_BIG].hp = 20000;
  mondata[CF_ARCHER].weapons[0] = 9;  // a short bow of the shipped table
  batland = CF_LAND;
  rightplayer = CF_DEF;
  leftplayer = CF_ATT;
  battleturn = 0;
  routedside = -1;
  boxcachesq = -1;
  bg.w = static_cast<int16_t>(w);
  bg.h = static_cast<int16_t>(h);
  // The whole array is cleared, not just the w by h part in use, so nothing of an earlier, larger
  // field remains.
  for (int32_t x = 0; x < BGMAXW; x++)
    for (int32_t y = 0; y < BGMAXH; y++) {
      bgobst[x][y] = 0;
      for (int32_t &s : bgsq[x][y].u) s = -1;
    }
  forgetcaches();
  seedrandom(4242);
}

int32_t castunit(int32_t mnr, int32_t owner, int32_t x, int32_t y) {
  int32_t u = placeunit(mnr, owner, CF_LAND, 10);
  setunithp(u, mondata[mnr].hp);
  unit[u].ap = 12;
  // A negative x leaves the unit in the province but off the grid.
  if (x >= 0) deploy(u, x, y);
  return u;
}

int32_t castcom(int32_t mnr, int32_t owner, int32_t x, int32_t y) {
  int32_t c = placecom(mnr, owner, CF_LAND);
  int32_t u = com[c].unr;
  setunithp(u, mondata[mnr].hp);
  unit[u].ap = 12;
  if (x >= 0) deploy(u, x, y);
  return c;
}

int32_t castspellrow(int32_t row, const char *name, int32_t path, int32_t pathlevel, int32_t fatigue) {
  spellrow &r = spelldata[row];
  memset(&r, 0, sizeof r);
  mystrcpy(r.name, name, NAMELEN);
  r.school = 2;
  r.path[0] = static_cast<int8_t>(path);
  // -1 means no second path; the 0 left by memset would name a real one.
  r.path[1] = -1;
  r.pathlevel[0] = static_cast<int8_t>(pathlevel);
  r.fatiguecost = static_cast<int16_t>(fatigue);
  r.aoe = 1;
  r.effect = 2;
  r.range = 30;
  r.damage = 10;
  r.nreff = 1;
  r.flightspr[0] = -1;
  r.explspr[0] = -1;
  return row;
}
