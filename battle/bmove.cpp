/*
 * Moves units over the battle grid and turns a step into a blow where deploy refuses the square to
 * them. Walking goes through move, which takes the action points; blows go through strikewithfx.
 * oneautomove tries steps from the plainest to the most roundabout and falls back on fbp, which
 * keeps the side of a detour in the unit's path from one call to the next. Flights take the unit
 * off the grid and set it down again without any steps.
 */
#include "battle/bmove.h"
#include <algorithm>
#include <cstdlib>
#include "battle/battlestate.h"
#include "battle/deploy.h"
#include "battle/grid.h"
#include "battle/melee.h"
#include "battle/target.h"
#include "battleview/battlefx.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/enchantments.h"
#include "game/monflags.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_actionpoints.h"
#include "game/rules_dump.h"
#include "game/rules_predicates.h"
#include "game/rules_squads.h"
#include "gamedata/monsters.h"

namespace {

enum { FX_HORRORMARK = 261, L_RAIN = 7, POSE_STRIKE = 4 };
constexpr uint64_t AFF_STONECURSE = 0x20, BEN2_RUNNING = 0x4;

int32_t sign(int32_t v) { return (v > 0) - (v < 0); }
int32_t passable(int32_t unr, int32_t x, int32_t y) { return !sqblocked(unr, x, y); }

// Inside the field by a square on every side, where the searches round a unit stay.
int32_t inner(int32_t x, int32_t y) { return x >= 1 && x < bg.w - 1 && y >= 1 && y < bg.h - 1; }

void checkmover(int32_t unr, const char *dead, const char *away) {
  bug3(unit[unr].hp < 0, dead, unr);
  bug3(unit[unr].lnr != batland, away, unr);
}

}  // namespace

// The tests come before any change, so -1, -3, -4, -5 and -6 leave the unit as it was. After -2 it
// may already have turned, because the facing is set before deploy is asked.
int32_t move(int32_t unr, int32_t dx, int32_t dy, int32_t strikefriends) {
  quitif(unr < 0 || unr >= MAXUNITS, "move: bad unr");
  unitrec &u = unit[unr];
  int32_t ox = u.x, oy = u.y;
  int32_t nx = ox + dx, ny = oy + dy;
  if (ox < 0 || !onfield(nx, ny)) return -1;
  if (u.ap < 1) return -3;
  if (u.fatigue >= 100) return -4;
  if (sqblocked(unr, nx, ny)) return -5;
  if (isspecialunit(unr)) return -6;
  if (dx > 0) u.facing = 0;
  if (dx < 0) u.facing = 1;
  int32_t r = deploy(unr, nx, ny);
  // An answer of -2 from deploy becomes a blow for every caller, -3 only for those that let
  // friends be struck. The result is 2 whatever the blow achieved.
  if (r == -2 || (r == -3 && strikefriends)) {
    strikewithfx(unr, nx, ny);
    return 2;
  }
  if (r < 0) return -2;
  // deploy has set the new square; the unit's first entry in the old one goes.
  sqtakeout(unr, ox, oy);
  // A straight step costs 2, a diagonal one 3, and a running unit pays 1 either way. One point is
  // enough to start, so a stone cursed unit stepping diagonally with 1 point left ends at 1 - 4 =
  // -3.
  int32_t cost = (u.ben2 & BEN2_RUNNING) ? 1 : (dx == 0 || dy == 0) ? 2 : 3;
  if (u.aff & AFF_STONECURSE) {
    cost++;
    u.fatigue = (int16_t)(u.fatigue + dn(4));
  }
  u.ap = (int16_t)(u.ap - cost);
  catchfire(unr);
  return 1;
}

int32_t movestep(int32_t unr, int32_t dx, int32_t dy) { return move(unr, dx, dy, 0); }

int32_t strikewithfx(int32_t unr, int32_t x, int32_t y) {
  if (unr < 0) return 0;
  quitif(unr >= MAXUNITS, "strikewithfx: bad unr");
  unitrec &u = unit[unr];
  u.pose = POSE_STRIKE;
  u.posetimer = (uint16_t)(random(25) + 60);
  int32_t r = atkman(unr, x, y);
  // The whole maximum is taken whatever atkman returned, so a unit that has already walked goes
  // into debt: 5 points left of 12 become -7.
  u.ap = (int16_t)(u.ap - getmaxap(unr, 0));
  dbgprintf2("strikewithfx %s, ap->%d, a%d\n", mondata[u.mnr].name, u.ap, r);
  if (u.aff & AFF_STONECURSE) u.fatigue = (int16_t)(u.fatigue + dn(6));
  return r;
}

// Looks at the first unit of each neighbouring square, own row first, then y - 1, then y + 1. The
// blow comes from movestep, which also tests action points and fatigue, so a tired unit finds its
// enemy and still returns 0.
int32_t automeele(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "automeele: bad unr");
  static const int32_t rows[3] = {0, -1, 1};
  unitrec &u = unit[unr];
  // A unit on the rim is turned away here, so the neighbour squares read below lie inside the
  // field.
  if (u.lnr != batland || u.hp <= 0 || !inner(u.x, u.y)) return 0;
restart:
  for (int32_t dy : rows)
    for (int32_t dx = -1; dx <= 1; dx++) {
      if (!dx && !dy) continue;
      int32_t x = u.x + dx, y = u.y + dy;
      int32_t v = bgsq[x][y].u[0];
      if (v < 0) continue;
      if (unit[v].hp < 1) {
        dbgprintf("*** Warning: molesting the dead\n");
        dumpunit(unr);
        dumpunit(v);
        rmfromallsq(v);
        goto restart;
      }
      if (unit[v].lnr != batland) {
        dbgprintf("automeele: x%d y%d dx%d dy%d\n", u.x, u.y, dx, dy);
        dumpunit(unr);
        dumpunit(v);
        quit("automeele: vic in a.c.");
        return 0;
      }
      if (unit[v].owner != u.owner && movestep(unr, dx, dy) > 0) return 1;
    }
  return 0;
}

// The first pass takes only horror-marked neighbours, the second takes whoever is there. The owner
// is not tested, so friends are struck too.
int32_t automelee2(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "automelee2: bad unr");
  unitrec &u = unit[unr];
  if (u.lnr != batland || u.hp <= 0 || !inner(u.x, u.y)) return 0;
  for (int32_t pass = 0; pass < 2; pass++)
    for (int32_t dy = -1; dy <= 1; dy++)
      for (int32_t dx = -1; dx <= 1; dx++) {
        if (!dx && !dy) continue;
        int32_t x = u.x + dx, y = u.y + dy;
        int32_t v = bgsq[x][y].u[0];
        if (v < 0) continue;
        if (pass == 0 && getunitfx(v, FX_HORRORMARK, 1) <= 0) continue;
        if (strikewithfx(unr, x, y) > 0) return 1;
      }
  return 0;
}

// path is 0 without a detour, 1 while going round towards smaller y, 2 towards larger y. From
// (5,5) to (9,5) with (6,5) blocked and side 1 free, path becomes 1 and the step is (0,-1); from
// (5,4) it is (1,0); at (6,4) the straight step to (7,5) is open and path returns to 0.
int32_t fbp(int32_t unr, int32_t tx, int32_t ty, int32_t *dx, int32_t *dy) {
  quitif(unr < 0 || unr > 159999, "fbp: bad unr");
  unitrec &u = unit[unr];
  int32_t x = u.x, y = u.y;
  *dx = sign(tx - x);
  *dy = sign(ty - y);
  if (!(x > 0 && x < bg.w - 1 && y > 0 && y < bg.h - 1)) return 0;
  if (passable(unr, x + *dx, y + *dy)) {
    u.path = 0;
    return 2;
  }
  if (u.path == 0) {
    // No detour is begun when the target lies in the same column or the square beside the unit is
    // open.
    if (*dx == 0 || passable(unr, x + *dx, y)) return 0;
    for (int32_t side = 1; side <= 2; side++)
      if (detourok(unr, 0, x, y, tx, ty, side)) {
        u.path = (int8_t)side;
        *dx = 0;
        *dy = side == 1 ? -1 : 1;
        return 1;
      }
    return 0;
  }
  if (*dx == 0) return 0;
  if (passable(unr, x + *dx, y)) {
    *dy = 0;
    return 1;
  }
  int32_t sy = u.path == 1 ? -1 : 1;
  if (passable(unr, x, y + sy)) {
    *dx = 0;
    *dy = sy;
    return 1;
  }
  return 0;
}

int32_t oneautomove(int32_t unr, int32_t tx, int32_t ty, int32_t sf) {
  quitif(unr < 0 || unr >= MAXUNITS, "oneautomove: bad unr");
  checkmover(unr, "oneautomove: dead cannot move", "oneautomove: unit is in another country");
  unitrec &u = unit[unr];
  if ((mondata[u.mnr].flags & MF_IMMOBILE) || u.x < 0) return 0;
  // The target is kept one square off the edge, like the searches round a unit.
  tx = std::max(1, std::min(tx, bg.w - 2));
  ty = std::max(1, std::min(ty, bg.h - 2));
  int32_t dx = sign(tx - u.x), dy = sign(ty - u.y), d = std::abs(tx - u.x);
  // The row changes only when the target is off by more than a third of the columns between. At 9
  // columns, 3 rows off gives 0 and 4 rows off gives 1 or -1.
  int32_t s = ty > u.y + d / 3 ? 1 : ty < u.y - d / 3 ? -1 : 0;
  if (u.path == 0 && battleturn < 10) {
    if ((u.order == 2 || u.order == UO_ATTACK) && ubp2(unr) == TK_REAR && dx && d > 2 && move(unr, dx, 0, sf) > 0)
      return 1;
    if (u.order == UO_ADVANCE) {
      dbgprintf("advance order for %s\n", mondata[u.mnr].name);
      if (dx && d > 2 && move(unr, dx, 0, sf) > 0) return 1;
    }
  }
  if (u.path == 0 && move(unr, dx, s, sf) > 0) return 1;
  // Tried during a detour as well; a direct step that succeeds ends the detour.
  if (move(unr, dx, dy, sf) > 0) {
    u.path = 0;
    return 1;
  }
  if (u.path == 0) {
    if (dx && dy) {
      if (move(unr, dx, 0, sf) > 0 || move(unr, 0, dy, sf) > 0 || move(unr, dx, -dy, sf) > 0) return 1;
    } else if (dx) {
      if (move(unr, dx, random(3) - 1, sf) > 0) return 1;
    } else if (dy) {
      if (move(unr, random(3) - 1, dy, sf) > 0) return 1;
    }
  }
  // Only a square refused by sqblocked starts the path search, not one that deploy refused. fbp
  // fills sx and sy even when it returns 0, so the step is tried without a look at r.
  if (onfield(u.x + dx, u.y + dy) && sqblocked(unr, u.x + dx, u.y + dy)) {
    dbgprintf2("pathfinding required from %d %d to %d %d\n", u.x, u.y, tx, ty);
    int32_t sx, sy;
    int32_t r = fbp(unr, tx, ty, &sx, &sy);
    dbgprintf2("findbattlepath ret %d (%d %d)\n", r, sx, sy);
    if (move(unr, sx, sy, sf) > 0) return 1;
  }
  return 0;
}

int32_t flyunit(int32_t unr, int32_t tx, int32_t ty) {
  quitif(unr < 0 || unr >= MAXUNITS, "flyunit: bad unr");
  checkmover(unr, "flyunit: dead cannot fly", "flyunit: unit is in another country");
  unitrec &u = unit[unr];
  if (u.ap < 1 || !canfly(unr) || tx < 0 || ty < 0) return 0;
  // The distance is that to the square asked for, even if dnf sets the unit down elsewhere.
  int32_t d = std::abs(tx - u.x) + std::abs(ty - u.y);
  rmfromsq(unr);
  dnf(unr, tx, ty);
  u.ap = (int16_t)(u.ap - (getmaxap(unr, 0) + 1) / 2);
  int32_t storm = getunitfx(unr, AB_STORMIMMUNE, 1) <= 0 && getunitfx(unr, AB_STORMPOWER, 1) <= 0 &&
                  (findench(L_RAIN, batland, -1) >= 0 || weatherrain || weathersnow);
  // Encumbrance 4 over 15 squares adds 60 / 20 = 3 fatigue, or 6 in rain or snow without one of
  // the storm abilities.
  u.fatigue = (int16_t)(u.fatigue + getenc(unr, 0) * d / (storm ? 10 : 20));
  return 1;
}
