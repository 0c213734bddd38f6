/*
 * Finds enemy units to aim at and keeps the battle orders of squads and commanders supplied with
 * them. gettarget is the centre: it packs the request into a search, runs the finder for the
 * target kind and falls back on any enemy. po hands out the first orders, roo later drops stale
 * ones or blanks their targets, and ensureorder fills the blanks or lets cro choose a new order.
 * Most finders draw from the shared random generator, so the number and order of draws are part of
 * a battle's course and must stay as they are for a replay to agree.
 */
#include "battle/target.h"
#include <cstdlib>
#include "battle/battlestate.h"
#include "battle/fieldquery.h"
#include "battle/squadfirst.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_size.h"
#include "game/rules_squads.h"
#include "game/rules_weapons.h"
#include "game/squads.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"

namespace {

enum { FX_HORRORMARK = 261, PRECISE = 20 };
constexpr uint64_t WF_MIND = 0x20000;

// What one call of gettarget looks for; mode can end up one higher than the caller gave.
struct search {
  int32_t player, unr, mode;
  int32_t range;  // of the acting unit's first missile weapon
  int32_t mind;   // it strikes minds: mindless units are no targets
};

int32_t onthefield(int32_t player, int32_t v) {
  if (v < 0 || v > highestunit) return 0;
  // Most draws over a large table miss the field; the lists tell so
  // without a read of the record.
  if (batland >= 0 && batland <= MAXLNR && listedprovince(v) != batland) return 0;
  const unitrec &r = unit[v];
  return r.lnr == batland && r.hp > 0 && r.x >= 0 && r.owner != player;
}

// Modes 1 and 3 also need safetofire to agree; the even modes skip that test.
int32_t candidate(const search &s, int32_t v) {
  if (!onthefield(s.player, v)) return 0;
  if ((s.mode == 1 || s.mode == 3) && !safetofire(v)) return 0;
  return !(s.mind && ismor50(v));
}

// Only modes 3 and 4 with an acting unit limit the distance. Squares are compared, so no root is
// needed: range 10 with dx 6 and dy 8 gives 100 <= 100, in range.
int32_t inrange(const search &s, int32_t v) {
  if ((s.mode != 3 && s.mode != 4) || s.unr < 0) return 1;
  int32_t dx = unit[v].x - unit[s.unr].x, dy = unit[v].y - unit[s.unr].y;
  return dx * dx + dy * dy <= s.range * s.range;
}

int32_t comunit(int32_t c) { return c >= 0 && c <= highestcom ? com[c].unr : -1; }

// A commander without a unit gives u = -1, which candidate refuses before c is used as an index.
// Draws ask for a magicsum above 0, the later walk asks ismage.
int32_t ismagecand(const search &s, int32_t c, int32_t drawn) {
  int32_t u = comunit(c);
  return candidate(s, u) && (drawn ? magicsum(c) > 0 : ismage(c));
}

// The weapon list ends at its first 0. A range below 1 does not count, so a weapon whose range
// comes from strength (negative, see cro) makes no archer.
int32_t archer(int32_t v) {
  const monrow &m = mondata[unit[v].mnr];
  for (int32_t i = 0; i < 4 && m.weapons[i]; i++)
    if (m.weapons[i] > 0 && weapondata[m.weapons[i]].range >= 1) return 1;
  return 0;
}

// An unmounted unit with 20 or more action points counts too.
int32_t cavalry(int32_t v) {
  const monrow &m = mondata[unit[v].mnr];
  return m.ap >= 20 || (m.flags & MF_MOUNTED);
}

// Whether a draw over the unit table can still find a unit that fits: only
// a unit listed in the battle's province can, so when none of them fits,
// the left draws would all miss and only move the generator on. Asked after
// a few draws missed, as most searches end sooner.
enum { DRAWSBEFOREASKING = 64 };

template <class F>
bool canfind(int32_t left, F fits) {
  if (batland < 0 || batland > MAXLNR) return true;
  for (int32_t u = firstlandunit(batland); u >= 0; u = nextlandunit(batland, u))
    if (fits(u)) return true;
  // Moves the generator on by the draws left out, 15000 - 64 = 14936 in a full search, so that
  // later draws come out as if all had been made and missed. This holds only while fits itself
  // draws nothing.
  randomskip(left);
  return false;
}

// Up to n draws over the unit table for a candidate that fits.
template <class F>
int32_t drawunit(int32_t n, F fits) {
  // The question is put once, at draw 64. When some unit fits, the remaining draws go on and may
  // still all miss, so -1 does not prove that nobody fits.
  for (int32_t i = 0; i < n; i++) {
    if (i == DRAWSBEFOREASKING && !canfind(n - i, fits)) return -1;
    int32_t v = random(highestunit + 1);
    if (fits(v)) return v;
  }
  return -1;
}

// After 1500 misses a walk over the province's commanders decides; it does not stop at the first
// match, so the last one wins.
int32_t mages(const search &s) {
  for (int32_t i = 0; i < 1500; i++) {
    int32_t c = random(highestcom + 1);
    if (ismagecand(s, c, 1)) return comunit(c);
  }
  int32_t found = -1;
  for (int32_t c = firstlandcom(batland); c >= 0; c = nextlandcom(batland, c))
    if (ismagecand(s, c, 0)) found = comunit(c);
  return found;
}

// There is no walk after the draws, so -1 can come back although an enemy commander stands on the
// field.
int32_t commanders(const search &s) {
  for (int32_t i = 0; i < 2500; i++) {
    int32_t u = comunit(random(highestcom + 1));
    if (candidate(s, u)) return u;
  }
  return -1;
}

// Asks onthefield and not candidate: neither friendly fire nor a mind weapon rules out a marked
// unit.
int32_t horror(const search &s) {
  auto fits = [&](int32_t v) { return onthefield(s.player, v) && getunitfx(v, FX_HORRORMARK, 1) > 0; };
  int32_t v = drawunit(15000, fits);
  if (v >= 0) return v;
  for (int32_t u = firstlandunit(batland); u >= 0; u = nextlandunit(batland, u))
    if (fits(u)) v = u;
  return v;
}

// The lowest score wins and a tie keeps the earlier unit. Distance along y counts half: dx 6, dy 5
// and a draw of 2 give 6 + 2 + 2 = 10, or 60 for a routed unit. Each candidate costs one draw, so
// a change in who is a candidate shifts all later draws. unr must be a valid unit, which gettarget
// checks.
int32_t closest(const search &s) {
  dbgprintf("Closest enemy (for unr %d)\n", s.unr);
  int32_t best = -1, bestscore = 0;
  const unitrec &me = unit[s.unr];
  for (int32_t u = firstlandunit(batland); u >= 0; u = nextlandunit(batland, u)) {
    if (!candidate(s, u)) continue;
    int32_t score = std::abs(unit[u].x - me.x) + random(3) + std::abs(unit[u].y - me.y) / 2;
    if (unit[u].order == UO_ROUTED) score += 50;
    if (best < 0 || score < bestscore) {
      best = u;
      bestscore = score;
    }
  }
  return best;
}

// Rearmost means the largest x for the right player's units and the smallest for the left's.
// Routing costs 50, so a right unit at 30 beats a routed one at 40 (-10). Units of another owner
// start at -99999, below the first bestvalue, and are never chosen.
int32_t rear(const search &s) {
  dbgprintf("Rearmost enemy (for unr %d)\n", s.unr);
  int32_t best = -1, bestvalue = -9999;
  for (int32_t u = firstlandunit(batland); u >= 0; u = nextlandunit(batland, u)) {
    if (!candidate(s, u)) continue;
    int32_t o = unit[u].owner;
    int32_t v = o == rightplayer ? unit[u].x : o == leftplayer ? -unit[u].x : -99999;
    if (unit[u].order == UO_ROUTED) v -= 50;
    if (v > bestvalue) {
      best = u;
      bestvalue = v;
    }
  }
  return best;
}

int32_t large(const search &s) {
  // canfind asks for size 4, the laxer of the two limits, because the draws from 5000 on accept
  // it; asking for 5 would give up on searches that can still succeed.
  for (int32_t i = 0; i < 15000; i++) {
    // Size 4 is enough after the first 5000 draws.
    if (i == DRAWSBEFOREASKING && !canfind(15000 - i, [&](int32_t v) { return candidate(s, v) && getsize(v) >= 4; }))
      return -1;
    int32_t v = random(highestunit + 1);
    if (candidate(s, v) && getsize(v) >= (i >= 5000 ? 4 : 5)) return v;
  }
  return -1;
}

// The draws pass over units with tmp set, but the walk after them accepts these, and the last
// match in the walk wins.
int32_t anyenemy(const search &s) {
  int32_t v = drawunit(15000, [&](int32_t u) { return candidate(s, u) && !unit[u].tmp && inrange(s, u); });
  if (v >= 0) return v;
  for (int32_t u = firstlandunit(batland); u >= 0; u = nextlandunit(batland, u))
    if (candidate(s, u) && inrange(s, u)) v = u;
  return v;
}

int32_t squadof(int32_t u) { return u >= 0 ? unit[u].snr : -1; }

int32_t firesorder(int32_t o) { return o == UO_FIRE || o == UO_FIREKEEP; }
// UO_HOLDATTACK and UO_ADVANCE carry a target too but are not counted here; callers that mean them
// test them as well.
int32_t aimedorder(int32_t o) { return o == 2 || o == UO_FIRE || o == UO_FIREKEEP || o == UO_ATTACK; }

void dropsquadorder(int32_t u) {
  squadorder(unit[u].snr, 0, -1, -1, -1);
  unit[u].order = 0;
}

int32_t canact(int32_t u) { return unit[u].ap > 0 && unit[u].hp > 0 && unit[u].fatigue < 100; }

}  // namespace

int32_t gettarget(int32_t player, int32_t kind, int32_t unr, int32_t mode) {
  search s = {player, unr, mode, 0, 0};
  // Tower fire has no acting unit, so no weapon to read.
  if (mode >= 1 && unr >= 0 && unr < MAXUNITS) {
    const weaponrow &w = weapondata[getmissile(unr, 0)];
    s.range = w.range;
    // An attack value above 20 lifts mode 1 to 2 and 3 to 4, which drops the friendly-fire test
    // but keeps the range test of mode 4.
    if ((mode == 1 || mode == 3) && w.att > PRECISE) s.mode++;
    s.mind = (w.flags & WF_MIND) != 0;
  }
  int32_t t = -1;
  switch (kind) {
  case TK_MAGES:
    t = mages(s);
    if (t < 0) t = commanders(s);
    break;
  case TK_COMMANDERS: t = commanders(s); break;
  case TK_HORROR: t = horror(s); break;
  case TK_CLOSEST:
    if (unr >= 0 && unr <= highestunit) t = closest(s);
    break;
  case TK_REAR: t = rear(s); break;
  case TK_LARGE: t = large(s); break;
  case TK_FLIERS: t = drawunit(15000, [&](int32_t v) { return candidate(s, v) && canfly(v); }); break;
  case TK_CAVALRY: t = drawunit(15000, [&](int32_t v) { return candidate(s, v) && cavalry(v); }); break;
  case TK_ARCHERS: t = drawunit(15000, [&](int32_t v) { return candidate(s, v) && archer(v); }); break;
  default: break;
  }
  // Also serves the kinds without a finder of their own, so the kind is a preference: -1 comes
  // back only when anyenemy finds nobody either.
  if (t < 0) t = anyenemy(s);
  dbgprintf2("gettarget player %d targtype %d unr %d eu %d mode %d\n", player, kind, unr, t, mode);
  return t;
}

void putgrouporder(int32_t unr, uint8_t order, int32_t a1, int32_t a2, int32_t a3) {
  quitif(unr < 0 || unr >= MAXUNITS, "putgrouporder: bad unr");
  dbgprintf("putgrouporder %d %d %d %d\n", order, a1, a2, a3);
  unitrec &u = unit[unr];
  // For a member of a squad nothing is written here; its order arrives through squadorder.
  if (u.cnr < 0 && u.snr != -1) {
    squadorder(u.snr, order, a1, a2, a3);
    return;
  }
  u.order = order;
  u.a1 = a1;
  u.a2 = a2;
  u.a3 = a3;
}

// Runs over the player's living commanders and turns each squad slot's set-up order into a battle
// order. The list behind sqfirst stays valid throughout, as only orders change.
void po(int32_t player) {
  sqfirstbuild();
  for (int32_t c = firstlandcom(batland); c >= 0; c = nextlandcom(batland, c)) {
    int32_t cu = com[c].unr;
    if (cu < 0 || cu >= MAXUNITS) continue;
    if (unit[cu].lnr != batland || unit[cu].hp <= 0 || unit[cu].owner != player) continue;
    quitif(unit[cu].mnr < 0, "po: bad m");
    const comrec &m = com[c];
    for (int32_t k = 0; k < COMSQUADS; k++) {
      int32_t sq = m.snr[k];
      if (sq == -1) continue;
      // -1 for a squad with nobody living; gettarget then reads no weapon and replaces a closest
      // search with any enemy.
      int32_t f = sqfirst(sq);
      int32_t fm = m.sqstate[k];
      int32_t t;
      switch (m.sord[k]) {
      case SO_ATTACK:
        t = gettarget(player, m.starg[k], f, 0);
        if (t < 0) break;
        // The order keeps both the target unit and its squad, so that roo can let it stand when
        // the unit falls but its squad fights on.
        squadorder(sq, fm == 1 || fm == 2 || fm == 4 ? UO_ADVANCE : UO_ATTACK, t, squadof(t), -1);
        dbgprintf2("preord_attack %s, targ %s\n", unitname(f), unitname(t));
        break;
      case SO_FLYATK:
        t = gettarget(player, m.starg[k], f, 0);
        if (t >= 0) squadorder(sq, UO_ATTACK, t, squadof(t), -1);
        break;
      case SO_FIRE:
        t = gettarget(player, m.starg[k], f, 1);
        if (t < 0) break;
        squadorder(sq, UO_FIRE, t, squadof(t), -1);
        dbgprintf2("preord_fire %s, targ %s\n", unitname(f), unitname(t));
        break;
      case SO_GUARD:
        if (batland != 0) squadorder(sq, UO_FOLLOW, cu, -1, -1);
        break;
      case SO_HOLDATTACK:
        t = gettarget(player, m.starg[k], f, 0);
        if (t < 0) break;
        squadorder(sq, UO_HOLDATTACK, t, squadof(t), -1);
        dbgprintf2("preord_holdatt %s, targ %s (tt %d)\n", unitname(f), unitname(t), m.starg[k]);
        break;
      case SO_RETREAT: squadorder(sq, UO_RETREAT, cu, -1, -1); break;
      case SO_FIREKEEP:
        t = gettarget(player, m.starg[k], f, 1);
        if (t >= 0) squadorder(sq, UO_FIREKEEP, t, squadof(t), -1);
        break;
      default: dbgprintf2("no preorder: %s snr %d\n", unitname(f), sq); break;
      }
    }
  }
  sqfirstdone();
}

// Takes each living unit of the player through the tests in turn. A dropped order is 0 at once, so
// the later tests pass over that unit.
void roo(int32_t player) {
  sqfirstbuild();
  for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i)) {
    unitrec &u = unit[i];
    if (u.hp <= 0 || u.lnr != batland || u.owner != player) continue;
    quitif(u.mnr < 0, "roo: bad mnr");
    if (!u.order) continue;
    // Holding ends with battle turn 2: a plain hold is dropped, while hold and attack becomes an
    // attack on the same target.
    if (battleturn >= 2 && u.order == UO_HOLD) {
      dropsquadorder(i);
    } else if (battleturn >= 2 && u.order == UO_HOLDATTACK) {
      squadorder(u.snr, UO_ATTACK, u.a1, u.a2, u.a3);
      u.order = UO_ATTACK;
    }
    if (aimedorder(u.order)) {
      quitif(u.a1 > 159999, "bad att/fire ordr");
      // The order survives if either the aimed unit is still a living enemy on the field or the
      // first living unit of the target squad is an enemy.
      int32_t a1ok = u.a1 >= 0 && unit[u.a1].hp > 0 && unit[u.a1].owner != u.owner && unit[u.a1].x >= 0;
      int32_t f = sqfirst(u.a2);
      if (!a1ok && !(f >= 0 && unit[f].owner != u.owner)) {
        dbgprintf("Removing flyatt order for %d %s (%d %d)\n", i, unitname(i), u.a1, u.a2);
        dropsquadorder(i);
      }
    }
    if (firesorder(u.order)) {
      // Only units that are no commanders can count as out of ammunition; one slot that is not 0
      // is enough to go on firing.
      int32_t empty = u.cnr < 0;
      for (int32_t k = 0; k < 8 && empty; k++) empty = amslot(u, k) == 0;
      int32_t t = sqfirst(u.a2);
      if (t < 0) t = u.a1;
      if (empty) {
        dropsquadorder(i);
      } else if (t >= 0 && (unit[t].order == UO_ROUTED || unit[t].order == UO_RETREAT)) {
        dropsquadorder(i);
      } else if (t >= 0 && (unit[t].owner == player || !safetofire(t))) {
        dbgprintf2("Too high friendly fire for %s (unit%d snr%d)\n", unitname(i), t, u.snr);
        dropsquadorder(i);
      }
    }
    if (aimedorder(u.order) || u.order == UO_HOLDATTACK) {
      int32_t k = ubp2(i);
      // Closest targets are blanked at every call, since the nearest enemy changes as units move;
      // rear ones only before turn 2 or for UO_FIRE. The order itself stays, and -1 in both a1 and
      // a2 tells ensureorder to search again.
      if (k == TK_CLOSEST || (k == TK_REAR && (battleturn < 2 || u.order == UO_FIRE))) {
        u.a1 = u.a2 = -1;
        dbgprintf2("Removing target for unit %d (%s)\n", i, unitname(i));
      }
    }
  }
  sqfirstdone();
}

void ensureorder(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "ensureorder: bad unr");
  unitrec &u = unit[unr];
  if (!canact(unr)) return;
  // Once a side has routed, the limited pace ends. The order must be cleared first, because cro
  // leaves a unit that has one alone.
  if (u.order == UO_ADVANCE && routedside >= 0) {
    putgrouporder(unr, 0, -1, -1, -1);
    dbgprintf("Get an order for %s, ord %d\n", unitname(unr), 0);
    cro(unr);
    return;
  }
  int32_t o = u.order;
  if ((aimedorder(o) || o == UO_HOLDATTACK || o == UO_ADVANCE) && u.a1 == -1 && u.a2 == -1) {
    dbgprintf("Ensure order for %s, ord %d\n", unitname(unr), o);
    int32_t t = gettarget(u.owner, ubp2(unr), unr, firesorder(o) ? 1 : 0);
    // Without a target the order goes to 0, and the test below then sends the unit to cro.
    if (t < 0)
      putgrouporder(unr, 0, -1, -1, -1);
    else
      putgrouporder(unr, (uint8_t)o, t, unit[t].snr, -1);
  }
  if (u.order <= 0) {
    dbgprintf("Get an order for %s, ord %d\n", unitname(unr), u.order);
    cro(unr);
  }
}

// Aims at the closest enemy and picks the order from the squad's set-up and the reach of its
// loaded missiles. Without a commander's slot for the squad, it is a plain attack.
void cro(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "cro: bad unr");
  unitrec &u = unit[unr];
  if (!canact(unr) || u.order || u.lnr != batland) return;
  int32_t c = findsquadcom(u.snr);
  // Read straight after findsquadcom, which leaves the slot here; it is the index into that
  // commander's sord and sqstate.
  int32_t k = lastsquadslot;
  int32_t t = gettarget(u.owner, TK_CLOSEST, unr, 0);
  if (t < 0) return;
  quitif(u.mnr > MAXMNR, "cro: bad m");
  int32_t r = 0;
  for (int32_t i = 0; i < 8; i++) {
    int32_t w = getmissile(unr, i);
    if (w <= 0 || amslot(u, i) <= 0) continue;
    int32_t wr = weapondata[w].range;
    // A negative range is a divisor of strength: strength 12 and range -2 reach 6.
    if (wr < 0) wr = mondata[u.mnr].str / -wr;
    if (wr > r) r = wr;
  }
  // A second search, as mode 2 leaves out mindless units when the first missile weapon strikes
  // minds; without a result the first target serves for firing too.
  int32_t ft = r >= 3 ? gettarget(u.owner, TK_CLOSEST, unr, 2) : -1;
  if (ft < 0) ft = t;
  uint8_t o = UO_ATTACK;
  int32_t aim = t;
  if (c >= 0 && k >= 0) {
    int32_t sord = com[c].sord[k], fm = com[c].sqstate[k];
    if (r > 2 && sord == SO_FIREKEEP) {
      o = UO_FIREKEEP;
      aim = ft;
    } else if (r > 2 && sord != SO_ATTACK) {
      // With a reach above 2, every set-up order but SO_ATTACK and SO_FIREKEEP ends up here, guard
      // and retreat included.
      o = UO_FIRE;
      aim = ft;
    } else if ((fm == 1 || fm == 2 || fm == 4) && routedside < 0) {
      o = UO_ADVANCE;
    }
  }
  putgrouporder(unr, o, aim, unit[aim].snr, -1);
}

int32_t giveselford(int32_t cnr) {
  quitif(cnr > 9899, "giveselford: bad cnr");
  int32_t cu = cnr >= 0 ? com[cnr].unr : -1;
  if (cu < 0 || cu >= MAXUNITS) return 1;
  unitrec &u = unit[cu];
  if (u.order) return 1;
  int32_t cord = com[cnr].cord, ctarg = com[cnr].ctarg;
  if (cord == SO_RETREAT) {
    // Needs no target, so a1 to a3 keep their old values.
    u.order = UO_RETREAT;
  } else if ((cord == SO_FIRE || cord == 0 || cord == SO_FIREKEEP) && getmissile(cu, 0) > 0 && u.am[0] > 0) {
    int32_t t = gettarget(u.owner, ctarg, cu, 2);
    if (t >= 0) {
      u.order = cord == SO_FIREKEEP ? UO_FIREKEEP : UO_FIRE;
      u.a1 = t;
      u.a2 = unit[t].snr;
      u.a3 = -1;
    }
  } else if (cord == SO_FLYATK || cord == SO_ATTACK) {
    int32_t t = gettarget(u.owner, ctarg, cu, 0);
    if (t >= 0) {
      u.order = UO_ATTACK;
      u.a1 = t;
      u.a2 = unit[t].snr;
      u.a3 = -1;
    }
  }
  // Catches whatever gave no order above: no target found, no loaded missile, or a set-up order
  // not handled here. The commander then stays behind the troops.
  if (cord == SO_BEHIND || !u.order) u.order = UO_BEHIND;
  return 1;
}
