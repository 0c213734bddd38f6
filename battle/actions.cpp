/*
 * Carries out what a single unit does in a battle tick. exeord tests the unit's states in order of
 * precedence, and the first that applies picks the handler; otherwise the stored order decides.
 * Handlers for ordinary orders try automeele before they step, fly or shoot, and a non-zero result
 * tells the caller that the unit acted. Order and arguments live in the unit record, so a handler
 * that loses its target or finishes a flight rewrites them for the next tick. Units that flee end
 * in leavebattle, which takes them out of the province as well as off the field.
 */
#include "battle/actions.h"
#include <algorithm>
#include <cstdlib>
#include "battle/battlestate.h"
#include "battle/bmove.h"
#include "battle/damage.h"
#include "battle/fieldquery.h"
#include "battle/grid.h"
#include "battle/missile.h"
#include "battle/newround.h"
#include "battle/pickers.h"
#include "battle/target.h"
#include "battleview/battlefx.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "frontend/teams.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_unit.h"
#include "game/rules_actionpoints.h"
#include "game/rules_combat.h"
#include "game/rules_dump.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "game/rules_unitstats.h"
#include "game/rules_weapons.h"
#include "game/squads.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "game/squadunits.h"

namespace {

// Bit 34 lies outside a 32-bit int, so the confusion mask has to be built from a 64-bit one.
constexpr uint64_t AFF_RAGE = 0x80, AFF_CONFUSION = 1ull << 34, BEN_BERSERK = 0x100;
// Behaviour bits of the type's third flag word.
enum : uint32_t { MF3_HUNT = 0x100000, MF3_HORROR = 0x200000, MF3_WANDER = 0x400000, MF3_BERSERK = 0x800000 };

void checkunr(int32_t unr, const char *msg) { quitif(unr < 0 || unr >= MAXUNITS, msg); }

// A live unit of the battle.
int32_t present(int32_t v) { return v >= 0 && v < MAXUNITS && unit[v].hp >= 1 && unit[v].lnr == batland; }

// The unit a1 when it lives here, else the first of squad a2; -1 drops the order.
int32_t striketarget(int32_t unr, int32_t a1, int32_t a2) {
  // The single unit has precedence; the squad is asked when a1 is negative, dead or elsewhere.
  if (a1 >= 0 && present(a1)) return a1;
  int32_t t = a2 >= 0 ? firstinsquad(a2) : -1;
  if (t < 0 || !present(t)) {
    unit[unr].order = UO_NONE;
    return -1;
  }
  return t;
}

// The left side counts as the attacker. Own edges follow the same split: column bg.w - 2 for
// rightplayer, column 1 for any other owner.
int32_t isattacker(int32_t unr) { return unit[unr].owner == leftplayer; }

// Column of the own edge of the field.
int32_t edgecolumn(int32_t unr) { return unit[unr].owner == rightplayer ? bg.w - 2 : 1; }

// Either edge will do, not just the unit's own: on a field 40 wide these are columns 0, 1, 38 and
// 39.
int32_t atedge(int32_t unr) { return unit[unr].x <= 1 || unit[unr].x >= bg.w - 2; }

// Steps near the square, or flies there from afar; for guards and the rear.
int32_t closein(int32_t unr, int32_t tx, int32_t ty) {
  unitrec &u = unit[unr];
  if (canfly(unr)) {
    // Within three columns and three rows a flier walks: from 10,10 to 13,8 it steps, to 14,10 it
    // tries to fly. A flight that fails falls through to the step below.
    if (std::abs(tx - u.x) <= 3 && std::abs(ty - u.y) <= 3) return oneautomove(unr, tx, ty, 0);
    if (flyunit(unr, tx, ty)) return 1;
  }
  return oneautomove(unr, tx, ty, 0);
}

int32_t missilerange(int32_t unr, int32_t w) {
  int32_t r = weapondata[w].range;
  // A negative range is a divisor of the bearer's strength: -2 with strength 13 gives 6, as the
  // division drops the rest.
  return r < 0 ? getstr(unr) / -r : r;
}

}  // namespace

int32_t exeord(int32_t unr) {
  checkunr(unr, "exeord: bad unr");
  ensureorder(unr);
  unitrec &u = unit[unr];
  // Each roll is made anew on each call. A confused unit pauses in 30 of 100 cases, goes wild in
  // 20 of the remaining 70, that is 14, and in the other 56 goes on to the tests below.
  if ((u.aff & AFF_RAGE) && random(100) < 50) return ord_s(unr, BH_WILD);
  if (u.aff & AFF_CONFUSION) {
    if (random(100) < 30) return ord_pause(unr);
    if (random(100) < 20) return ord_s(unr, BH_WILD);
  }
  uint32_t f3 = mondata[u.mnr].flags3;
  // The order of these tests is the precedence. Horror, wander and berserk come before rout and
  // retreat, so such units do not run away here; hunters are tested after them and do.
  if (f3 & MF3_HORROR) return ord_s(unr, BH_HORROR);
  if (f3 & MF3_WANDER) return ord_s(unr, BH_WANDER);
  if ((u.ben & BEN_BERSERK) || (f3 & MF3_BERSERK)) return ord_s(unr, BH_BERSERK);
  if (u.order == UO_ROUTED) return ord_b(unr);
  if (u.order == UO_RETREAT) return ord_r(unr);
  if (f3 & MF3_HUNT) return ord_s(unr, BH_HUNT);
  switch (u.order) {
    case UO_MOVE: return ord_m(unr, u.a1, u.a2);
    case UO_ATTACK: return ord_flyatt(unr, u.a1, u.a2);
    case UO_FLY: return ord_fly(unr, u.a1, u.a2);
    case UO_STRIKE: return ord_a(unr, u.a1, u.a2);
    case UO_ADVANCE: return ord_ad(unr, u.a1, u.a2);
    case UO_FOLLOW: return ord_g(unr, u.a1);
    case UO_FIREKEEP:
      // Backing off is tried from column 5 to bg.w - 6 alone. Closer to an edge, or when ord_w
      // returns 0, the unit fires instead.
      if (u.x >= 5 && u.x < bg.w - 5) {
        if (int32_t r = ord_w(unr, u.a1, u.a2)) return r;
      }
      return order_fire(unr, u.a1, u.a2);
    case UO_FIRE: return order_fire(unr, u.a1, u.a2);
    case UO_BEHIND: return ord_rear(unr);
    case UO_HOLDATTACK: return o_fat(unr);
  }
  return ord_n(unr);
}

int32_t ord_pause(int32_t unr) {
  checkunr(unr, "ord_pause: bad unr");
  // Shots take the full maximum off ap and can leave it below zero; that debt must stay, so a
  // negative value is not raised to 0.
  if (unit[unr].ap >= 0) unit[unr].ap = 0;
  return 0;
}

int32_t ord_s(int32_t unr, int32_t behaviour) {
  checkunr(unr, "ord_s: bad unr");
  unitrec &u = unit[unr];
  bug3(u.lnr != batland, "ord_s: bad lnr", unr);
  if (behaviour == BH_WANDER || behaviour == BH_WILD) {
    // Each offset is -1, 0 or 1, so one draw in nine aims at the unit's own square.
    int32_t dx = random(3) - 1;
    int32_t dy = random(3) - 1;
    int32_t r = oneautomove(unr, u.x + dx, u.y + dy, 1);
    return automelee2(unr) | r;
  }
  // Here a2 holds a unit, not a squad as in the strike orders. It keeps the target from tick to
  // tick, and a new one is sought once the old one is dead or gone.
  int32_t t = present(u.a2) ? u.a2 : -1;
  if (t < 0) {
    if (behaviour == BH_HUNT || behaviour == BH_BERSERK) t = gettarget(u.owner, 0, unr, 0);
    else if (behaviour == BH_HORROR) t = gettarget(u.owner, TK_HORROR, unr, 0);
    u.a2 = t;
  }
  if (behaviour == BH_HORROR) {
    if (t < 0) return automelee2(unr);
    // A shot costs a full turn of points but does not end the action: the horror still moves and
    // strikes below.
    if (getmissile(unr, 0) > 0 && shoot(unr, unit[t].x, unit[t].y) >= 0) u.ap = (int16_t)(u.ap - getmaxap(unr, 0));
    int32_t r = canfly(unr) ? flyunit(unr, unit[t].x, unit[t].y) : 0;
    if (!r) r = oneautomove(unr, unit[t].x, unit[t].y, 1);
    return automelee2(unr) | r;
  }
  int32_t r = 0;
  if (behaviour == BH_HUNT || behaviour == BH_BERSERK) {
    // Striking comes first, and the unit moves toward its target only if the strike returned 0. In
    // between, a hunter has one chance in ten of losing its remaining points; a berserk unit has
    // not.
    r = automeele(unr);
    if (behaviour == BH_HUNT && u.ap > 0 && random(100) < 10) u.ap = 0;
    if (t >= 0 && !r) {
      if (canfly(unr) && flyunit(unr, unit[t].x, unit[t].y)) return 1;
      return oneautomove(unr, unit[t].x, unit[t].y, 0);
    }
  }
  return r;
}

int32_t ord_n(int32_t unr) {
  checkunr(unr, "ord_n: bad unr");
  return automeele(unr);
}

int32_t ord_m(int32_t unr, int32_t x, int32_t y) {
  checkunr(unr, "ord_m: bad unr");
  if (automeele(unr)) return 1;
  return oneautomove(unr, x, y, 0);
}

int32_t ord_a(int32_t unr, int32_t a1, int32_t a2) {
  checkunr(unr, "ord_a: bad unr");
  int32_t t = striketarget(unr, a1, a2);
  if (t < 0) return 0;
  if (automeele(unr)) return 1;
  return oneautomove(unr, unit[t].x, unit[t].y, 0);
}

int32_t ord_flyatt(int32_t unr, int32_t a1, int32_t a2) {
  checkunr(unr, "ord_flyatt: bad unr");
  int32_t t = striketarget(unr, a1, a2);
  if (t < 0) return 0;
  if (automeele(unr)) return 1;
  if (canfly(unr)) {
    // When the flight returns 0 the unit walks by ord_m, which tries automeele once more first.
    if (int32_t r = flyunit(unr, unit[t].x, unit[t].y)) return r;
  }
  return ord_m(unr, unit[t].x, unit[t].y);
}

int32_t ord_ad(int32_t unr, int32_t a1, int32_t a2) {
  checkunr(unr, "ord_ad: bad unr");
  int32_t t = striketarget(unr, a1, a2);
  if (t < 0) return 0;
  if (automeele(unr)) return 1;
  unitrec &u = unit[unr];
  // The difference is what the unit has already spent this turn. With a maximum of 15 it still
  // steps at 10 points, 5 spent, and stands at 9, 6 spent.
  if (u.ap > 0 && getmaxap(unr, 1) - u.ap < 6) return oneautomove(unr, unit[t].x, unit[t].y, 0);
  return 0;
}

int32_t ord_fly(int32_t unr, int32_t x, int32_t y) {
  checkunr(unr, "ord_fly: bad unr");
  if (int32_t r = automeele(unr)) return r;
  unitrec &u = unit[unr];
  // A unit that cannot fly walks and keeps the order, so it goes on toward the square in later
  // ticks.
  if (!canfly(unr)) {
    ord_m(unr, x, y);
    return 0;
  }
  // The square comes from an order that a damaged file may have spoilt.
  x = std::clamp(x, 0, bg.w - 1);
  y = std::clamp(y, 0, bg.h - 1);
  int32_t r = flyunit(unr, x, y);
  if (!r) r = oneautomove(unr, x, y, 0);
  // The order is used up after one try, whether the unit flew or stepped. A squad in a3 then
  // becomes an attack order; a1 is set to -1 so that striketarget goes straight to the squad.
  u.order = UO_NONE;
  if (u.a3 != -1) {
    u.order = UO_ATTACK;
    u.a2 = u.a3;
    u.a1 = -1;
    u.a3 = -1;
  }
  return r;
}

int32_t ord_g(int32_t unr, int32_t a1) {
  checkunr(unr, "ord_g: bad unr");
  unitrec &u = unit[unr];
  // The charge is looked up before the strike, and a lost charge clears the order, yet the unit
  // still gets its strike this tick.
  int32_t g = present(a1) ? a1 : -1;
  if (g < 0) {
    dbgprintf("Guarding a corpse unr%d vicunr%d\n", unr, a1);
    u.order = UO_NONE;
  }
  // A guard strikes and still keeps close to its charge.
  int32_t r = automeele(unr);
  // A guard slain by what it struck (a blood slave is taken off the field)
  // has no step left to take.
  if (g < 0 || unit[g].x < 1 || !present(unr)) return r;
  return closein(unr, unit[g].x, unit[g].y) | r;
}

int32_t ord_w(int32_t unr, int32_t a1, int32_t a2) {
  checkunr(unr, "ord_w: bad unr");
  if (automeele(unr)) return 1;
  int32_t t = a1 >= 0 ? a1 : randinsquad(a2);
  if (t < 0 || t >= MAXUNITS) return 0;
  unitrec &u = unit[unr];
  // Half the range, at most 12: range 16 keeps enemies 8 squares off, range 30 keeps them 12 off,
  // not 15.
  int32_t lim = std::min(getrange(unr) / 2, 12);
  int32_t dx = unit[t].x - u.x, dy = std::abs(unit[t].y - u.y);
  // An enemy on the right sends the unit toward column 1, one on the left toward the far side. The
  // row is kept, and an enemy in the same column gives dx 0 and no move.
  if (dx > 0 && dx < lim && dy < lim) return oneautomove(unr, 1, u.y, 0);
  if (dx < 0 && dx > -lim && dy < lim) return oneautomove(unr, bg.w - 2, u.y, 0);
  return 0;
}

int32_t order_fire(int32_t unr, int32_t a1, int32_t a2) {
  checkunr(unr, "order_fire: bad unr");
  unitrec &u = unit[unr];
  quitif(u.mnr < 0 || u.mnr > 7000, "order_fire: bad m");
  int32_t t = -1;
  // Unlike striketarget, a squad wins over the single unit here: with a2 given, a1 is ignored and
  // a random member is drawn on each call.
  if (a2 < 0) {
    if (present(a1)) t = a1;
  } else {
    t = randinsquad(a2);
    if (!present(t)) t = -1;
  }
  if (t < 0) {
    u.order = UO_NONE;
    return 0;
  }
  if (automeele(unr)) return 1;
  int32_t tx = unit[t].x, ty = unit[t].y;
  int32_t w = getmissile(unr, 0);
  if (w > 0) {
    int32_t range = missilerange(unr, w);
    // Long weapons fire on every fourth tick, those with range under 12 on every second: at tick 6
    // range 8 may shoot, while range 20 waits for tick 8.
    int32_t mayfire = bgtick % 4 == 0 || (range < 12 && bgtick % 2 == 0);
    if (!safetofire(t)) {
      // Where a shot at the target is not safe, the unit closes in first. With precision 10 and
      // weapon attack 2, reach is 12: a commander walks until within 12 squares, others until
      // within 6.
      int32_t d = griddist(u.x, u.y, tx, ty), reach = mondata[u.mnr].prec + weapondata[w].att;
      if (u2c(unr) < 0 && d > reach / 2) {
        dbgprintf("avoid ff\n");
        return oneautomove(unr, tx, ty, 0);
      }
      if (u2c(unr) >= 0 && d > reach) return oneautomove(unr, tx, ty, 0);
    }
    if (mayfire && shoot(unr, tx, ty) >= 0) {
      u.ap = (int16_t)(u.ap - getmaxap(unr, 0));
      return 1;
    }
  }
  // Reached without a missile weapon, between firing ticks or when shoot returned a negative
  // value: the unit uses the time to approach.
  return oneautomove(unr, tx, ty, 0);
}

int32_t o_fat(int32_t unr) {
  checkunr(unr, "o_fat: bad unr");
  unitrec &u = unit[unr];
  quitif(u.mnr < 0 || u.mnr > 7000, "o_fat: bad m");
  if (int32_t r = automeele(unr)) return r;
  // This order has no step at all: without a weapon, without points or between firing ticks the
  // unit stays where it is.
  if (getmissile(unr, 0) <= 0 || u.ap < 1 || bgtick % 4 != 0) return 0;
  int32_t t = gettarget(u.owner, 0, unr, 3);
  if (t < 0) return 0;
  dbgprintf("Random fire target for unr%d = x%d y%d\n", unr, unit[t].x, unit[t].y);
  if (shoot(unr, unit[t].x, unit[t].y) >= 0) {
    u.ap = (int16_t)(u.ap - getmaxap(unr, 0));
    return 1;
  }
  return 0;
}

int32_t ord_rear(int32_t unr) {
  checkunr(unr, "ord_rear: bad unr");
  unitrec &u = unit[unr];
  int32_t anchor = -1, offset = 0;
  if (hastroops(unr)) {
    if (isattacker(unr)) {
      // The goal is the anchor's own column, unless none of the side's units stands further from
      // the own edge than the anchor; then it moves one column back toward that edge.
      anchor = minxtroop(unr);
      if (anchor >= 0 && !sidehasunitsin(u.owner, unit[anchor].x + 1, bg.w - 1)) offset = -1;
    } else if (u.owner == rightplayer) {
      anchor = maxxtroop(unr);
      if (anchor >= 0 && !sidehasunitsin(u.owner, 0, unit[anchor].x - 1)) offset = 1;
    }
  }
  // With no troops to hide behind, the unit attacks the closest target instead.
  if (anchor < 0) {
    int32_t t = gettarget(u.owner, TK_CLOSEST, unr, 0);
    if (t < 0) return 0;
    return ord_flyatt(unr, t, unit[t].snr);
  }
  int32_t tx = std::clamp(unit[anchor].x + offset, 0, bg.w - 1), ty = unit[anchor].y;
  if (automeele(unr)) return 1;
  if (getmissile(unr, 0) > 0) {
    int32_t t = gettarget(u.owner, TK_CLOSEST, unr, 2);
    // A valid squad number makes order_fire draw any member of that squad, so t need not be the
    // one shot at.
    if (t >= 0 && order_fire(unr, t, unit[t].snr)) return 1;
  }
  if (tx < 1) return 0;
  return closein(unr, tx, ty);
}

int32_t ord_r(int32_t unr) {
  checkunr(unr, "ord_r: bad unr");
  unitrec &u = unit[unr];
  // Walkers must reach an edge column before they may leave, which can take several ticks; fliers
  // leave from where they are.
  if (!canfly(unr)) oneautomove(unr, edgecolumn(unr), u.y, 0);
  if (atedge(unr) || canfly(unr)) {
    dbgprintf("retreating unit %d removed from bg\n", unr);
    leavebattle(unr);
    return 1;
  }
  return 0;
}

int32_t ord_b(int32_t unr) {
  checkunr(unr, "ord_b: bad unr");
  unitrec &u = unit[unr];
  // These units do not flee when broken. With points left they have a 33 in 100 chance of being
  // killed outright; otherwise they strike. Either way their points are gone.
  if (ismor50(unr)) {
    int32_t r = 0;
    if (u.ap > 0 && random(100) < 33) {
      damage(unr, KILLAMOUNT, 0, 0, 0);
      r = 1;
    } else {
      r = automeele(unr);
    }
    u.ap = 0;
    return r;
  }
  if (!canfly(unr)) oneautomove(unr, edgecolumn(unr), u.y, (mondata[u.mnr].flags & MF_TRAMPLE) ? 1 : 0);
  if (atedge(unr) || canfly(unr)) {
    dbgprintf("broken unit %d removed from bg\n", unr);
    leavebattle(unr);
    return 1;
  }
  return 0;
}

// Removes a unit that may still be alive. Lasting effects are run out and hit points settled while
// it still stands in its square and province; after that its links are cut. bgvisible is zero
// meanwhile and gets its old value back, so callers see no change.
void leavebattle(int32_t unr) {
  checkunr(unr, "leavebattle: bad unr");
  int32_t shown = bgvisible;
  bgvisible = 0;
  u2c(unr);
  for (int32_t i = 0; i < 100; i++) unitroundfx(unr);
  endbattlehp(unr);
  rmfromsq(unr);
  // From here present() fails for the unit, so orders aimed at it find no target.
  setunitlnr(unr, -9);
  setunitsnr(unr, -1);
  unlinkbattlespr(unr);
  communion(unr);
  bgvisible = shown;
}
