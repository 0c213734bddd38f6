/*
 * Adds up a unit's attack, defence and precision from its type's base value and the terms for
 * heroic abilities, experience, blessings, battle effects and afflictions. The order of the terms
 * is part of the result: a halving applies to what has been added so far, and what follows it
 * counts whole. gwa builds on getatt for one melee weapon, and getrange reads the first missile
 * weapon. Most terms recur in the three skills with different amounts, so a change to one usually
 * has to be weighed against the others.
 */
#include "game/rules_combat.h"
#include <algorithm>
#include "foundation/fatal.h"
#include "game/enchantments.h"
#include "game/monflags.h"
#include "game/rules_abilities.h"
#include "game/rules_ages.h"
#include "game/rules_alliance.h"
#include "game/records_land.h"
#include "game/rules_armor.h"
#include "game/rules_darkness.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_size.h"
#include "game/rules_slots.h"
#include "game/rules_statterms.h"
#include "game/rules_unitstats.h"
#include "game/rules_weapons.h"
#include "gamedata/weapons.h"
#include "game/rules_dump.h"

namespace {

enum {
  H_ATTACK = 2,
  H_DEFENCE = 3,
  H_PRECISION = 9,
  H_FIGHTER = 12,
  H_SHARPSHOOTER = 104,
  H_HEROIC = 105,
};
enum { AS_SHIELD = 4 };  // armor type
enum { BO_HOLD = 3, BO_GUARD = 5 };  // battle orders of a unit that stays back
constexpr uint64_t WF_TWOHANDED = 0x2, WF_BONUS = 0x8000000;
// Each of these bits that is set quarters the defence again in getdef: with two of them 16 becomes
// 4, then 1.
constexpr uint64_t INCAPACITATING[6] = {UB_AFF_INCAP5, UB_AFF_INCAP1, UB_AFF_INCAP2,
                                        UB_AFF_INCAP3, UB_AFF_INCAP4, UB_AFF_INCAP6};

bool berserk(const unitrec &u) { return (u.ben & UB_BEN_BERSERK) != 0; }

// Holding back costs a fighter 4 of his attack and defence.
bool holdsback(const statunit &s) {
  // A berserk unit or an immobile type doesn't pay, whatever its order.
  return (s.u->order == BO_GUARD || s.u->order == BO_HOLD) && !berserk(*s.u) && !(s.m->flags & MF_IMMOBILE);
}

bool losteyes(int32_t unr) { return getownfx(unr, AB_LOSTEYES) > 0; }
bool seesall(int32_t unr) { return getunitfx(unr, AB_SEESALL, 1) > 0; }

// Crippled, else limping.
int32_t legs(const unitrec &u) { return u.aff & AFF_CRIPPLED ? 4 : u.aff & AFF_LIMP ? 1 : 0; }

}  // namespace

int32_t getatt(int32_t unr) {
  if (unr < 0) return 0;
  quitif(unr >= MAXUNITS, "getatt: bad unr");
  quitif(unit[unr].mnr < 0 || unit[unr].mnr > MAXMNR, "getatt: bad m");
  statunit s = statunitof(unr);
  const unitrec &u = *s.u;
  int32_t a = s.m->att;
  // Whole division drops the remainder: a heroic attack value of 120 adds 2, one of 49 adds
  // nothing.
  a += hero(s, H_ATTACK) / 50 + hero(s, H_FIGHTER) / 100 + hero(s, H_HEROIC) / 100;
  a += xpsteps(u.xp);
  bool sacred = issacred(unr);
  if (sacred) a += getbes(u.owner, BE_ATT);
  a += climatepowers(s);
  a += getunitfx(unr, AB_ATT, 1);
  if (u.ben & BEN_PROPHET) a += 2;
  // Berserk gives at least 1 even when the ability itself reads 0; getdef takes the same amount
  // off.
  if (berserk(u)) a += std::max(getunitfx(unr, AB_BERSERK, 1), 1);
  if (u.ben2 & UB_BEN2_EMPOWERED) a += 4;
  a += getunitfx(unr, AB_HEROIC, 1) / 2;
  if (u.ben2 & UB_BEN2_FURY) a += 4;
  if (u.ben & UB_BEN_QUICK) a += 3;
  if (u.aff & UB_AFF_BATTLEWOUND) a -= 3;
  if (holdsback(s)) a -= 4;
  if (swampy(s)) a -= 1;
  // Only a sacred unit looks up its god's path, and levels below 4 give nothing; 4 and 5 both give
  // 2, 6 gives 3.
  int32_t g = sacred ? godpath(u.owner, 0) : 0;
  if (g >= 4) a += g / 2;
  a -= oldage(unr);
  // Blindness replaces the lost eyes penalty instead of adding to it, and seeing all cancels both.
  // getdef differs: there the two add up to 11, and seeing all spares only the lost eyes part.
  if (!seesall(unr)) {
    if (isblinded(unr))
      a -= 9;
    else if (losteyes(unr))
      a -= 2;
  }
  if (u.aff & AFF_FEEBLEMINDED) a -= 1;
  a -= legs(u);
  // Halved and in the void, 13 becomes 6, then 3. The sea and darkness penalties come afterwards
  // and are felt in full, which is why the result needs its floor of 0.
  if (u.aff & UB_AFF_HALVED) a /= 2;
  if (invoid(unr)) a /= 2;
  if (s.sea && landlubber(s)) a -= 3;
  a -= darkpenalty(unr);
  if (getunitfx(unr, AB_NOFIGHT, 1) > 0) return 0;
  return std::max(a, 0);
}

int32_t getdef(int32_t unr, int32_t mode) {
  // A negative unit is an error here, where getatt and getprec answer 0.
  bug3(unr < 0 || unr > highestunit, "getdef: bad unr", unr);
  quitif(unit[unr].mnr < 0 || unit[unr].mnr > MAXMNR, "gd: bad m");
  statunit s = statunitof(unr);
  const unitrec &u = *s.u;
  int32_t d = s.m->def + (s.m->flags & MF_MOUNTED ? 3 : 0);
  // Armor other than shields counts in each mode but DEF_BARE. With that mode excluded here, the
  // test against DEF_SHIELD below also takes in DEF_ARMED, so the numeric order of the modes
  // matters.
  if (mode != DEF_BARE) {
    int32_t as[10];
    const int32_t na = getarmors(unr, as, 10);
    for (int32_t n = 0; n < na; n++) {
      const armorrow &r = armordata[as[n]];
      if (r.type != AS_SHIELD)
        d += r.def;
      else if (mode >= DEF_SHIELD)
        d += r.def;
      else
        d -= r.enc;
    }
  }
  if (mode == DEF_ARMED) {
    int32_t ws[10];
    const int32_t nw = getmelees(unr, ws, 10);
    for (int32_t n = 0; n < nw; n++) {
      int32_t w = ws[n];
      if (w <= 0 || w >= WEAPONROWS) break;
      d += weapondata[w].def;
    }
  }
  int32_t sd = getsizediff(unr);
  // Only the sign of the size difference counts: below 0 gives 1, above 0 costs 1, however large
  // it is.
  d += (sd < 0) - (sd > 0);
  d += hero(s, H_DEFENCE) / 50 + hero(s, H_FIGHTER) / 100;
  d += xpsteps(u.xp);
  bool sacred = issacred(unr);
  if (sacred && u.owner >= 0 && u.owner < MAXKINGDOMS) d += getbes(u.owner, BE_DEF);
  if (u.ben & BEN_PROPHET) d += 2;
  if (u.ben & UB_BEN_QUICK) d += 3;
  if (u.aff & UB_AFF_BATTLEWOUND) d -= 3;
  if (u.ben2 & UB_BEN2_EMPOWERED) d += 4;
  if ((u.ben2 & UB_BEN2_SEADEF) && s.sea) d += 5;
  d += getunitfx(unr, AB_HEROIC, 1) / 2 + getunitfx(unr, AB_DEF, 1);
  d += climatepowers(s);
  if (berserk(u)) d -= std::max(getunitfx(unr, AB_BERSERK, 1), 1);
  if (holdsback(s)) d -= 4;
  if (swampy(s)) d -= 1;
  int32_t g = sacred ? godpath(u.owner, 2) : 0;
  if (g >= 4) d += g / 2;
  d -= oldage(unr);
  if (losteyes(unr) && !seesall(unr)) d -= 2;
  if (u.aff & AFF_FEEBLEMINDED) d -= 1;
  d -= legs(u);
  if (isblinded(unr)) d -= 9;
  if (u.aff & UB_AFF_HALVED) d /= 2;
  if (invoid(unr)) d /= 2;
  if (s.sea && landlubber(s)) d -= 3;
  for (uint64_t bit : INCAPACITATING)
    if (u.aff & bit) d /= 4;
  d -= darkpenalty(unr);
  // Either ability overrides the whole sum, so it is tested last and returns 0 even for a high
  // defence.
  if (getunitfx(unr, AB_NOFIGHT, 1) > 0 || getunitfx(unr, AB_STONEDEF, 1) >= 1) return 0;
  return std::max(d, 0);
}

int32_t getprec(int32_t unr) {
  if (unr < 0) return 0;
  quitif(unr >= MAXUNITS, "getprec: bad unr");
  quitif(unit[unr].mnr < 0 || unit[unr].mnr > MAXMNR, "getprec: bad m");
  statunit s = statunitof(unr);
  const unitrec &u = *s.u;
  int32_t p = s.m->prec;
  p += hero(s, H_PRECISION) / 50 + hero(s, H_SHARPSHOOTER) / 75;
  p += getunitfx(unr, AB_PREC, 1) + getunitfx(unr, AB_HEROIC, 1) / 2;
  if (u.ben & BEN_PROPHET) p += 2;
  // Old age costs precision only half of what it costs attack and defence.
  p -= oldage(unr) / 2;
  if (losteyes(unr) && !seesall(unr)) p -= 3;
  if (u.ben & UB_BEN_PRECISE) p += 5;
  if (u.aff & AFF_FEEBLEMINDED) p -= 1;
  if (u.ben2 & UB_BEN2_EMPOWERED) p += 4;
  if (issacred(unr)) {
    int32_t g = godpath(u.owner, 1);
    if (g >= 4) p += g / 2;
    p += getbes(u.owner, BE_PREC);
  }
  p -= darkpenalty(unr);
  if (isblinded(unr)) p -= 9;
  // Void, storm and fog stack; experience still counts whole.
  if (invoid(unr)) p /= 2;
  // Either storm ability is enough to escape the storm's halving; neither helps against fog.
  if (isstorm(s.p) && getunitfx(unr, AB_STORMPOWER, 1) <= 0 && getunitfx(unr, AB_STORMIMMUNE, 1) <= 0) p /= 2;
  if (isfog(s.p)) p /= 2;
  // A precision of 20 in both storm and fog drops to 10, then 5, before experience is added.
  p += xpsteps(u.xp);
  return std::max(p, 0);
}

int32_t gwa(int32_t unr, int32_t n) {
  quitif(unr < 0 || unr >= MAXUNITS, "gwa: bad unr");
  quitif(unit[unr].mnr < 0, "gwa: bad mnr");
  // len and count cover the melee weapons without the bonus flag. With two of length 1 and 3 and
  // an ambidextrous value of 1, each attack loses 4 - 1 = 3; a value above the total length gives
  // no bonus.
  int32_t len = 0, count = 0;
  for (int32_t i = 0; i < 10; i++) {
    int32_t w = gmw(unr, i);
    if (w <= 0 || w >= WEAPONROWS) break;
    if (weapondata[w].flags & WF_BONUS) continue;
    len += weapondata[w].len;
    count++;
  }
  int32_t hands = 0;
  for (int32_t i = 0; i < 16; i++) hands += slotfor(unr, -1, i) == SK_HAND;
  int32_t w = gmw(unr, n);
  // A number outside the table falls back to row 0, so the result is still that row's attack plus
  // the unit's skill.
  if (w < 0 || w >= WEAPONROWS) w = 0;
  const weaponrow &r = weapondata[w];
  int32_t a = r.att + getatt(unr);
  // Wielding several weapons: their lengths get in each other's way.
  if (count >= 2 && hands >= 2 && !(r.flags & WF_BONUS))
    a -= std::max(len - getunitfx(unr, AB_AMBIDEXTROUS, 1), 0);
  int32_t p = unit[unr].lnr;
  // In a sea province a slashing or blunt weapon loses its length, or half of it if it can also
  // pierce: length 3 costs 3, or 1. A weapon that only pierces loses nothing.
  if (p >= 0 && p <= MAXLNR && (landgeo[p].terrain & TER_SEA) && (r.flags & (WF_SLASH | WF_BLUNT)))
    a -= r.flags & WF_PIERCE ? r.len / 2 : r.len;
  return a;
}

int32_t getrange(int32_t unr) {
  int32_t w = getmissile(unr, 0);
  if (w <= 0 || w >= WEAPONROWS) return 0;
  int32_t range = weapondata[w].range;
  // A negative range is a divisor of strength: -2 with strength 15 reaches 7. Range 0 returns
  // here, so the division never meets a zero.
  if (range >= 0) return range;
  return getstr(unr) / -range;
}
