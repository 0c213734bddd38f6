/*
 * Applies one effect of a spell or weapon to one unit and settles what follows from it. hitunit
 * cuts the damage value down through immunities, resistance tests and the protection roll, then
 * sends it to a common damage branch or to a case for the effect number; a value of 0 means
 * failure for nearly all effects. Strike-backs and banishing deaths call hitunit again with the
 * roles swapped. Kills and curses are settled after the damage, because addkill and deathcurses
 * ignore a victim that still has hit points.
 */
#include "magic/hitunit.h"
#include "magic/aging.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "battle/battlestate.h"
#include "battle/damage.h"
#include "battle/deploy.h"
#include "battle/grid.h"
#include "battle/driver.h"
#include "battle/melee.h"
#include "battle/newround.h"
#include "battle/soulless.h"
#include "battleview/battlemsgs.h"
#include "battleview/sqfx.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/enchantments.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_hp.h"
#include "game/rules_itemreq.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_protection.h"
#include "game/rules_size.h"
#include "game/rules_combat.h"
#include "game/rules_unitstats.h"
#include "game/squads.h"
#include "game/squadunits.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "magic/unitfx.h"

namespace {

// Low bits of the special-effect word.
enum : uint32_t {
  S_STRENGTH = 0x1,
  S_DEMONUNDEAD = 0x8,
  S_MAGICBEING = 0x10,
  S_FIRE = 0x20,
  S_COLD = 0x200,
  S_SHOCK = 0x800,
  // Three bits ask for a magic resistance test and differ in the number added to the penetration:
  // S_MREASY 7, S_MR 11, H_HARDMR 15. The higher it is, the harder the effect is to resist.
  S_MR = 0x1000,
  S_POISON = 0x2000,
  S_SACRED = 0x8000,
  S_NOTSEA = 0x10000,
  S_FRIENDIMMUNE = 0x40000,
  S_UNDEADIMMUNE = 0x80000,
  S_DEFENCE = 0x100000,
  S_ENEMYIMMUNE = 0x400000,
  S_MREASY = 0x1000000,
  S_UNDEADONLY = 0x4000000,
  S_INANIMATEIMMUNE = 0x20000000,
};
// High bits of the special-effect word (the kinds of damage are in battle/damage.h).
enum : uint32_t {
  H_SIZERESIST = 0x400,
  H_HARDMR = 0x1000,
  H_FLYINGIMMUNE = 0x4000,
  H_ANIMALONLY = 0x10000,
  H_CAVEONLY = 0x20000,
};
constexpr uint64_t AFF_BURNING = 0x200, AFF_CHILLED = 0x10000000;
constexpr uint64_t BEN_BLESSED = 0x1, BEN_BARKSKIN = 0x10, BEN_LIFESTREAM = 0x180, BEN_STONESKIN = 0x10000,
                   BEN_IRONSKIN = 0x10000000, BEN2_ONESAVE = 0x1;
constexpr uint64_t BEN_FLYING = 0x20000, BEN_FLOATING = 0x8ull << 32, BEN_SLASHRES = 0x10ull << 32,
                   BEN_BLUNTRES = 0x20ull << 32, BEN_PIERCERES = 0x40ull << 32;
enum {
  FX_ANIMAWE = 162,
  FX_PARALYSED = 186,
  FX_WEAKNESS = 151,
  FX_FIRERES = 198,
  FX_SHOCKRES = 199,
  FX_POISONRES = 200,
  FX_COLDRES = 201,
  FX_REVERSAL = 202,
  FX_CURSEDLUCK = 255,
  FX_STONEBEING = 280,
  FX_DISBELIEVABLE = 294,
  FX_WOUNDBONUS = 301,
  FX_REANIMATOR = 405,
  FX_DEATHCURSE = 413,
  FX_BLOODVENGEANCE = 414,
  FX_DEATHBANISH = 434,
};
enum { PATH_ASTRAL = 4, PATH_BLOOD = 7 };

// These effects end in the common damage branch of hitunit and never reach its switch, so a number
// added here makes a case there dead.
int32_t isdamagekin(int32_t e) {
  switch (e) {
    case 2: case 24: case 32: case 33: case 73: case 96: case 99: case 105: case 106: case 107: case 109:
      return 1;
  }
  return 0;
}

// Effects whose real value travels in the damage argument: they pass the
// protection roll with a value of 999.
int32_t isnondamage(int32_t e) {
  switch (e) {
    case 4: case 10: case 11: case 15: case 17: case 23: case 27: case 54: case 81: case 101: case 108: case 116:
      return 1;
  }
  return e >= 500 && e <= 699;
}

// The effects that damage reversal and blood vengeance can answer. Effect 2, which strikeback
// itself uses, is among them, hence the depth limit.
int32_t isreversible(int32_t e) {
  switch (e) {
    case 2: case 24: case 74: case 103: case 104: case 106: case 107: case 109:
      return 1;
  }
  return 0;
}

int32_t hasmsg(int32_t e) { return isdamagekin(e) || e == 103 || e == 104; }

// Negative resistance adds up to the damage again, positive takes off.
int64_t resist(int64_t dmg, int32_t res) {
  // Weakness can at most double the damage: 10 against -4 gives 14, against -15 gives 20.
  // Resistance may push it below 0, 10 against 15 giving -5, which hitunit later raises to 0. A
  // value of 0 stays 0 under weakness, so an earlier immunity holds.
  return res < 0 ? dmg + std::min<int64_t>(-res, dmg) : dmg - res;
}

int32_t onfieldalive(int32_t unr) { return unr >= 0 && unit[unr].lnr >= 0 && unit[unr].hp >= 0; }

// Returns 1 when the victim resists. A commander's skill in the effect's path takes half its
// level, rounded down, off the penetration. A tie goes to the attacker: penetration 13 against
// path level 4 is 11, and with a roll of 7 makes 18, so resistance 12 with a roll of 6 is not
// enough.
int32_t mrtest(int32_t unr, int32_t vic, int32_t pen, int32_t path) {
  int32_t c = u2c(vic);
  if (path >= 0 && c >= 0) pen -= getpath(c, path) / 2;
  int32_t ar = ndrn(6, 2);
  int32_t vr = ndrn(6, 2);
  (void)unr;
  return ar + pen < getmr(vic) + vr;
}

// The strike-back of damage reversal and blood vengeance: a test of the
// attacker's magic resistance against the ability's value.
int32_t strikesback(int32_t unr, int32_t value) { return getmr(unr) + ndrn(6, 2) <= ndrn(6, 2) + value + 11; }

// Strike-backs under way: two units that both strike back would do so without end.
int32_t strikebackdepth = 0;
// At this depth hitunit no longer tries a strike-back, and the blow lands as an ordinary one.
constexpr int32_t MAXSTRIKEBACKDEPTH = 8;

void strikeback(int32_t vic, int32_t unr, int64_t amt, int32_t loc) {
  // Raised around the call and lowered after it, so the count is back at 0 once the outermost blow
  // is done.
  strikebackdepth++;
  hitunit(vic, unr, amt, 2, SP_ARMORNEGATING, 0, 1, PATH_BLOOD, loc);
  strikebackdepth--;
}

// pre is the damage before protection, so armour does not lower the chance. A pre of 10 passes 10
// times in 25 for plain damage, but 10 in 100 for the fatigue effects. A unit set alight is not
// chilled by the same hit.
void burnorchill(int32_t vic, uint32_t spec, int64_t pre, int32_t die) {
  unitrec &v = unit[vic];
  int32_t burnt = 0;
  if ((spec & S_FIRE) && random(die) < pre && canburn(vic)) {
    v.aff |= AFF_BURNING;
    burnt = 1;
  }
  if (!burnt && (spec & S_COLD) && random(die) < pre && canaffect(vic)) v.aff |= AFF_CHILLED;
}

int32_t hitclamp32(int64_t v) { return (int32_t)std::clamp<int64_t>(v, INT32_MIN, INT32_MAX); }
int16_t hitclamp16(int64_t v) { return (int16_t)std::clamp<int64_t>(v, -32768, 32767); }

// What the unit's death does to its killer: 1 a death curse, negative a
// banishment to that province, 0 nothing.
int32_t killersfate(int32_t unr) {
  int32_t fate = getunitfx(unr, FX_DEATHCURSE, 1) > 0 ? 1 : 0;
  // A banishment replaces a death curse when the unit has both.
  if (int32_t b = condunitfx(unr, FX_DEATHBANISH, 0); b != 0) fate = b;
  return fate;
}

// Off the field for the rest of the battle, its battle states settled.
void hitoffield(int32_t vic) {
  rmfromsq(vic);
  clearbattlestatus(vic);
  communion(vic);
  setunitsnr(vic, -1);
  unit[vic].order = 0;
}

// Battle enchantment bits; the extra hit points they bring come at once.
void givebattlebits(int32_t vic, uint64_t bits) {
  unitrec &v = unit[vic];
  // Read before the bits change, since the gain is the difference between the maximum before and
  // after.
  int32_t oldmax = getmaxhp(vic), oldund = getundying(vic);
  if ((bits & BEN_BLESSED) && !issacred(vic) && godpath(v.owner, PATH_ASTRAL) >= 9) v.ben2 |= BEN2_ONESAVE;
  v.ben |= bits;
  // Only the strongest skin stays. Adding ironskin to a unit with barkskin clears bark here and
  // stoneskin on the next line.
  if (v.ben & (BEN_STONESKIN | BEN_IRONSKIN)) v.ben &= ~BEN_BARKSKIN;
  if (v.ben & BEN_IRONSKIN) v.ben &= ~BEN_STONESKIN;
  if (isundead(vic) && !(mondata[v.mnr].flags & MF_HOLY)) v.ben &= ~BEN_BLESSED;
  int32_t gain;
  // A diseased living unit gains just the growth in its undying points; the others gain the growth
  // in maximum hit points. A loss is not taken off.
  if ((v.aff & AFF_DISEASED) && !isundead(vic))
    gain = (int32_t)(uint32_t)v.ben > 0 ? getundying(vic) - oldund : 0;
  else
    gain = getmaxhp(vic) - oldmax;
  if (gain > 0) setunithp(vic, v.hp + gain);
}

// A battle enchantment of the kind, cast once per side and battle.
int32_t hitbattleench(int32_t unr, int32_t vic, int64_t kind) {
  dbgprintf("Enchantment\n");
  int32_t lnr = unr >= 0 ? unit[unr].lnr : unit[vic].lnr;
  int32_t owner = unr >= 0 ? unit[unr].owner : -1;
  int32_t k = hitclamp32(kind);
  // A side that already has the enchantment in this province gets no second one, and the caller
  // sees 0.
  if (findench(k, lnr, owner) >= 0) {
    dbgprintf("unessecary enchantment\n");
    return 0;
  }
  if (k == 1) {
    if (getlandscale(unit[vic].lnr, 2) <= 0)
      weatherrain = 1;
    else
      weathersnow = 1;
  }
  if (k == 78) spawncount78 = 0;
  if (k == 86) spawncount86 = 0;
  if (newench(k, lnr, unr, 0) < 0) dbgprintf("hitunit: out of ench\n");
  return 1;
}

// A duel of astral mages: the lower roll dies, both on a tie.
int32_t astralduel(int32_t unr, int32_t vic, int64_t dmg, int32_t path, int32_t loc, int32_t fate) {
  int32_t vc = u2c(vic);
  // Only a commander with astral skill can be challenged; against others nothing happens.
  if (vc < 0 || getpath(vc, PATH_ASTRAL) < 1) return 0;
  int32_t ac = u2c(unr);
  int32_t ar = dn(6) + (ac >= 0 ? getpath(ac, PATH_ASTRAL) : 0);
  int32_t vr = dn(6) + getpath(vc, PATH_ASTRAL);
  // Taken before any damage, like the victim's fate passed in by hitunit.
  int32_t afate = killersfate(unr);
  // On a tie both tests hold: 4 + 3 against 2 + 5 strikes both mages. Both blows fall before kills
  // are counted, so each death is judged on its final state.
  if (ar >= vr) {
    dmgpath = path;
    damage(vic, dmg, 0, 0, loc);
  }
  if (ar <= vr) {
    dmgpath = path;
    damage(unr, dmg, 0, 0, loc);
  }
  if (ar >= vr) {
    addkill(unr, vic);
    deathcurses(unr, vic, fate);
  }
  if (ar <= vr) {
    addkill(vic, unr);
    if (ar == vr) deathcurses(vic, unr, afate);
  }
  return 1;
}

// Enslaving (the commander loses his record) or charming (he keeps it):
// the victim fights on for the attacker's owner.
void enslaveunit(int32_t unr, int32_t vic, int32_t enslave) {
  unitrec &v = unit[vic];
  // The square is noted before rmfromsq takes the unit off it, so that it can be put back on the
  // same spot under its new owner. A unit that was on no square is not placed.
  int32_t x = v.x, y = v.y;
  rmfromsq(vic);
  if (enslave) {
    // The old commander record is cut loose from the unit, and the unit from it; clearing just one
    // side would leave a link to a unit that now serves someone else.
    int32_t c = u2c(vic);
    if (c >= 0) setcomunr(c, -1);
    v.cnr = -1;
  }
  v.owner = unit[unr].owner;
  setunitsnr(vic, getfreesquad(v.owner));
  v.order = 0;
  if (x >= 0) dnf(vic, x, y);
}

// The victim is struck; when it dies in the battle, it rises soulless for
// the attacker's owner in a squad of its own.
void raiseslain(int32_t unr, int32_t vic, int64_t dmg, uint32_t spec, uint32_t spechi, int32_t loc) {
  unitrec &v = unit[vic];
  int32_t x = v.x, y = v.y, lnr = v.lnr;
  // Place, province and soulless form are read before the blow, so the rising does not depend on
  // what death leaves in the record.
  int32_t t = soullessform(vic);
  damage(vic, dmg, spec, spechi, loc);
  if (v.hp > 0 || unr < 0 || t < 0 || lnr != batland || batland < 0) return;
  dbgprintf("%d killandraised %d\n", unr, vic);
  int32_t owner = unit[unr].owner;
  int32_t r = newunits(t, owner, 1, lnr, getfreesquad(owner));
  if (r < 0) return;
  unit[r].order = 0;
  dnf(r, x >= 0 ? x : unit[unr].x, x >= 0 ? y : unit[unr].y);
}

// Draining life (weapon 0) or a weapon's drain (1): the drained points, some
// of which the drainer gains.
int32_t drainlife(int32_t unr, int32_t vic, int64_t dmg, uint32_t spec, uint32_t spechi, int32_t loc, int32_t fate,
              int32_t weapon) {
  unitrec &v = unit[vic], &a = unit[unr];
  int32_t inanimate = (mondata[v.mnr].flags & MF_INANIMATE) != 0;
  // Draining may lift the drainer above his normal maximum, up to one and a half times it plus 10:
  // a maximum of 20 allows 40.
  int32_t limit = getmaxhp(unr) * 3 / 2 + 10;
  int64_t drained;
  float fx = 0, fy = 0;
  unitpos3d(vic, &fx, &fy);
  int32_t before = v.hp;
  if (!weapon) {
    if (inanimate) dmg = std::max<int64_t>(dmg / 4, 1);
    // No more can be drained than the victim has: 12 damage on 8 hit points drains 8, which gives
    // back 4 hit points and takes 16 fatigue off. Lifeless victims give nothing back.
    drained = std::min<int64_t>(dmg, v.hp);
    damage(vic, dmg, spec, spechi, loc);
    if (!inanimate && a.hp > 0) {
      if (a.hp < limit && drained / 2 >= 1) {
        setunithp(unr, (int32_t)std::clamp<int64_t>(a.hp + drained / 2, 1, limit));
        char txt[16];
        snprintf(txt, sizeof txt, "+%d", (int32_t)(drained / 2));
        unitfloattext(unr, 0.5f, 1.0f, 0.5f, 1.5f, 4.0f, txt);
      }
      a.fatigue = (int16_t)std::max<int64_t>(0, a.fatigue - 2 * drained);
    }
  } else {
    // A weapon drains at most 5 points, or 2 from a lifeless victim. The random 0 or 1 added below
    // rounds the half up or down, so 5 points heal 2 or 3.
    drained = inanimate ? std::min<int64_t>({dmg / 4, v.hp / 4, 2}) : std::min<int64_t>({dmg, v.hp, 5});
    if (!inanimate && a.hp < limit) {
      setunithp(unr, (int32_t)std::clamp<int64_t>(a.hp + (random(2) + drained) / 2, 1, limit));
      a.fatigue = (int16_t)std::max<int64_t>(0, a.fatigue - 2 * drained);
    }
    damage(vic, dmg, spec, spechi, loc);
  }
  int32_t lost = before - v.hp;
  floatnbr(fx, fy, lost > 0 ? lost : hitclamp32(dmg));
  addkill(unr, vic);
  deathcurses(unr, vic, fate);
  dbgprintf(weapon ? "%d wdrained %d from %d (%s)\n" : "%d drained %d from %d (%s)\n", unr, (int32_t)drained, vic,
            mondata[v.mnr].name);
  return (int32_t)drained;
}

}  // namespace

int32_t hitunit(int32_t unr, int32_t vic, int64_t dmg, int32_t effect, uint32_t spec, uint32_t spechi, int32_t pen,
                int32_t path, int32_t loc) {
  quitif(vic >= MAXUNITS, "hitunit: bad vic");
  // The dead, units without a province and an effect of 0 are turned away before the unit type is
  // checked.
  if (vic < 0 || effect == 0 || unit[vic].hp < 1 || unit[vic].lnr == -1) return 0;
  quitif(unr >= MAXUNITS, "hitunit: bad unr");
  unitrec &v = unit[vic];
  quitif(v.mnr < 0 || v.mnr > MAXMNR, "hitunit: bad m");
  const monrow &vm = mondata[v.mnr];
  // The untouched argument. Several effects carry bits, a type or a province in it, which the
  // damage steps below would spoil.
  const int64_t arg = dmg;
  int32_t prot;
  if (loc == -1) {
    if (spec & SP_MIND) {
      loc = HL_HEAD;
      prot = getheadprot(vic, spec, spechi);
    } else {
      prot = getprot(vic, spec, spechi);
    }
  } else {
    // 0 or a number above 4 asks for a location to be chosen here, the head for mind effects and a
    // rolled one otherwise. -1 means no single location, so the unit's overall protection counts.
    if (loc == 0 || loc > 4) loc = (spec & SP_MIND) ? HL_HEAD : randhitloc();
    prot = loc == HL_HEAD ? getheadprot(vic, spec, spechi) : getbodyprot(vic, spec, spechi);
  }
  int32_t aowner = -1;
  if (unr >= 0) {
    aowner = unit[unr].owner;
    int32_t r = getunitfx(unr, FX_REANIMATOR, 1);
    // Must come before the effect number is used below, as 74 follows other rules than 2: it skips
    // the damage branch and may raise the slain.
    if (r >= 1 && effect == 2 && random(100) < r) effect = 74;
  }
  uint32_t kind = spechi & (SPHI_PIERCE | SPHI_BLUNT | SPHI_SLASH);
  if (kind == (SPHI_PIERCE | SPHI_BLUNT))
    kind = random(100) < 50 ? SPHI_PIERCE : SPHI_BLUNT;
  else if (kind == (SPHI_PIERCE | SPHI_SLASH))
    kind = random(100) < 50 ? SPHI_PIERCE : SPHI_SLASH;
  else if (kind == (SPHI_BLUNT | SPHI_SLASH))
    kind = random(100) < 50 ? SPHI_BLUNT : SPHI_SLASH;
  else if (kind == (SPHI_PIERCE | SPHI_BLUNT | SPHI_SLASH))
    kind = random(100) < 50 ? SPHI_PIERCE : SPHI_BLUNT;  // the first pair decides
  if (kind == SPHI_PIERCE) prot = prot * 80 / 100;
  dbgprintf("%s hit %s: dmg%d spec0x%x ba%d type %s\n", unr >= 0 ? mondata[unit[unr].mnr].name : "none", vm.name,
            (int32_t)dmg, spec, loc, dmgtypetext(spec, kind));
  // 999 carries the effect past the protection roll, while the immunities below can still set it
  // to 0 and stop it. The real value is taken from arg later.
  if (isnondamage(effect)) dmg = 999;
  if ((spec & S_STRENGTH) && unr >= 0) dmg += getstr(unr);
  // Halving comes after the cut for piercing: 20 falls to 16, then to 8.
  if (spec & SP_ARMORPIERCING) prot /= 2;
  if (spec & SP_ARMORNEGATING) prot = 0;
  if ((spec & S_SACRED) && !(vm.flags & MF_HOLY) && !(v.ben & BEN_PROPHET)) dmg = 0;
  if (unr >= 0) {
    int32_t vs = getsize(vic), as = getsize(unr);
    // Effect 32 triples against larger victims, 33 doubles against smaller ones, and 116 works on
    // smaller ones only.
    if (effect == 32 && vs > as) dmg *= 3;
    if (effect == 33 && vs < as) dmg *= 2;
    if (effect == 116 && vs >= as) dmg = 0;
  } else if (effect == 116) {
    dmg = 0;
  }
  if (spec & S_POISON) dmg = resist(dmg, getunitfx(vic, FX_POISONRES, 1));
  if (spec & S_FIRE) {
    int32_t res = getunitfx(vic, FX_FIRERES, 1);
    if ((effect == 3 || effect == 46) && res > 0) res *= 2;
    dmg = resist(dmg, res);
  }
  if (spec & S_COLD) dmg = resist(dmg, getunitfx(vic, FX_COLDRES, 1));
  if (spec & S_SHOCK) dmg = resist(dmg, getunitfx(vic, FX_SHOCKRES, 1));
  if ((spec & SP_MIND) && ismor50(vic)) dmg = 0;
  if (spechi & H_SIZERESIST) {
    int32_t s = getsize(vic);
    // Size 5 and up is immune, size 4 escapes 66 times in 100 and size 3 33 times; smaller units
    // get no such chance.
    if (s >= 5 || (s == 4 && random(100) < 66) || (s == 3 && random(100) < 33)) dmg = 0;
  }
  if ((spec & S_NOTSEA) && canseeinsea(vic)) dmg = 0;
  if ((spechi & H_CAVEONLY) && (v.lnr < 0 || v.lnr >= MAXLANDS || !(landgeo[v.lnr].terrain & TER_CAVE))) dmg = 0;
  if (isundead(vic) || isdemon(vic)) {
    if (effect == 24) dmg *= 3;
  }
  if (isdemon(vic)) {
    if (effect == 107) dmg *= 2;
    if (findench(83, v.lnr, -1) >= 0) dmg *= 2;
  }
  if (effect == 73 && (vm.flags3 & MF3_MAGICBEING)) dmg *= 2;
  if (effect == 96 && !(vm.flags & MF_INANIMATE)) dmg = 0;
  if (effect == 106 && !isdemon(vic)) dmg = 0;
  if (effect == 105 && getunitfx(vic, FX_DISBELIEVABLE, 1) <= 0) dmg = 0;
  if (effect == 99 && getunitfx(vic, FX_STONEBEING, 1) > 0) dmg = 0;
  if ((spec & S_UNDEADIMMUNE) && isundead(vic)) dmg = 0;
  if ((spec & S_UNDEADONLY) && !isundead(vic)) dmg = 0;
  if ((spechi & H_ANIMALONLY) && !(vm.flags & MF_ANIMAL)) dmg = 0;
  if ((spec & S_DEMONUNDEAD) && !isundead(vic) && !isdemon(vic)) dmg = 0;
  if ((spec & S_INANIMATEIMMUNE) && (vm.flags & MF_INANIMATE)) dmg = 0;
  if ((spechi & H_FLYINGIMMUNE) &&
      ((vm.flags & (MF_FLYING | MF_FLOAT)) || (v.ben & BEN_FLOATING) || (v.ben & BEN_FLYING)))
    dmg = 0;
  if ((spec & S_MAGICBEING) && !(vm.flags3 & MF3_MAGICBEING)) dmg = 0;
  if ((spec & S_FRIENDIMMUNE) && v.owner == aowner) {
    dbgprintf("friendly negated\n");
    dmg = 0;
  }
  if ((spec & S_ENEMYIMMUNE) && v.owner != aowner) dmg = 0;
  if (spechi & H_HARDMR) {
    dbgprintf("  spec_hardmr pen %d mr %d (unr %d vic %d dmg %d eff %d)\n", pen + 15, getmr(vic), unr, vic,
              (int32_t)dmg, effect);
    if (mrtest(unr, vic, pen + 15, path)) {
      dbgprintf("   resisted\n");
      dmg = 0;
    }
  }
  if (spec & S_MR) {
    dbgprintf("  spec_mr pen %d mr %d (unr %d vic %d dmg %d eff %d)\n", pen + 11, getmr(vic), unr, vic, (int32_t)dmg,
              effect);
    if (mrtest(unr, vic, pen + 11, path)) {
      dbgprintf("   resisted\n");
      dmg = 0;
    }
  }
  if ((spec & S_MREASY) && mrtest(unr, vic, pen + 7, path)) dmg = 0;
  if ((spec & S_DEFENCE) && ndrn(6, 3) < getdef(vic, 0)) dmg = 0;
  // The damage after resistances but before protection, for the burning and chilling rolls.
  const int64_t pre = dmg;
  int32_t pr = ndrn(6, 2);
  if (getunitfx(vic, FX_CURSEDLUCK, 1) > 0 && random(100) < 50) pr -= drn(6);
  if (v.fatigue >= 50) pr--;
  pr = std::max(pr, 0);
  // A very low roll finds a gap in the armour: protection 16 with a roll of 2 counts 8 + 2 = 10,
  // with a roll of 7 it counts 23. Special units that can move risk it on a 3 or 4 too.
  if (pr <= 2 || (pr <= 4 && isspecialunit(vic) && !isimmobile(vic))) prot /= 2;
  prot = std::max(prot + pr, 0);
  // The dice are added just to a positive value; otherwise a lucky roll could revive an effect
  // that an immunity has stopped.
  if (dmg > 0) {
    int64_t roll = dmg + ndrn(6, 2);
    if (hasmsg(effect))
      battlemsgt(3, "Damage value %d vs prot value %d of %s = %d points of damage", (int32_t)roll, prot, vm.name,
                 (int32_t)std::max<int64_t>(roll - prot, 0));
    dmg = roll - prot;
  }
  // These bonuses work on what got through protection, not on the blow itself: 9 blunt points to
  // the head become 13, 10 slashing points become 12.
  if (kind == SPHI_BLUNT && loc == HL_HEAD) dmg = dmg * 3 / 2;
  if (kind == SPHI_SLASH) dmg = dmg * 125 / 100;
  if (dmg < 0) dmg = 0;
  if (dmg > 0) {
    if (kind == SPHI_PIERCE && ((vm.flags & MF_PIERCERES) || (v.ben & BEN_PIERCERES))) {
      dmg /= 2;
      dbgprintf("  %s takes half dmg from pierce\n", vm.name);
    } else if (kind == SPHI_BLUNT && ((vm.flags & MF_BLUNTRES) || (v.ben & BEN_BLUNTRES))) {
      dmg /= 2;
      dbgprintf("  %s takes half dmg from blunt\n", vm.name);
    } else if (kind == SPHI_SLASH && ((vm.flags & MF_SLASHRES) || (v.ben & BEN_SLASHRES))) {
      dmg /= 2;
      dbgprintf("  %s takes half dmg from slash\n", vm.name);
    }
  }
  if (dmg > 0 && isreversible(effect) && onfieldalive(unr)) {
    int32_t rv = getunitfx(vic, FX_REVERSAL, 0);
    if (rv >= 1 && strikebackdepth < MAXSTRIKEBACKDEPTH && strikesback(unr, rv)) {
      dbgprintf("damage reversal negated %d pnts of dmg\n", (int32_t)dmg);
      strikeback(vic, unr, dmg, loc);
      // The whole blow went back to the attacker. With 0 left, blood vengeance below does not
      // answer the same hit again.
      dmg = 0;
      unitvisfx(unr, 216);
    }
  }
  if (dmg > 0 && isreversible(effect) && onfieldalive(unr)) {
    int32_t bv = getunitfx(vic, FX_BLOODVENGEANCE, 0);
    if (bv > 0 && strikebackdepth < MAXSTRIKEBACKDEPTH && strikesback(unr, bv)) {
      // The attacker suffers no more than the victim had to lose, and unlike with reversal the
      // victim still takes the full blow.
      int64_t amt = std::min<int64_t>(dmg, v.hp);
      dbgprintf("blood vengeance for %d pnts of dmg\n", (int32_t)amt);
      strikeback(vic, unr, amt, loc);
    }
  }
  // Settled before the effect lands, and handed to deathcurses, which uses it if the victim is
  // dead by then.
  int32_t fate = dmg > 0 ? killersfate(vic) : 0;
  // The effect itself.
  if (isdamagekin(effect)) {
    if (dmg <= 0) return 0;
    burnorchill(vic, spec, pre, 25);
    // Effect 109 takes a single point however hard it hit, but the burning roll above has already
    // used the full value.
    if (effect == 109) dmg = 1;
    // dmgpath and afflictbonus are shared variables that reach damage outside its arguments. They
    // are reset after the call so that the next hit does not inherit them.
    dmgpath = path;
    afflictbonus = unr >= 0 ? getunitfx(unr, FX_WOUNDBONUS, 1) : 0;
    float fx = 0, fy = 0;
    // The place is taken before the damage, so the number can still float there if the victim
    // dies.
    unitpos3d(vic, &fx, &fy);
    int32_t before = v.hp;
    damage(vic, dmg, spec, spechi, loc);
    dmgpath = -1;
    afflictbonus = 0;
    int32_t lost = before - v.hp;
    floatnbr(fx, fy, lost > 0 ? lost : (int32_t)dmg);
    addkill(unr, vic);
    deathcurses(unr, vic, fate);
    return hitclamp32(dmg);
  }
  // Placed before the test for 0, so an immune or resisting victim does not prevent a battle
  // enchantment.
  if (effect == 81) return hitbattleench(unr, vic, arg);
  if (dmg <= 0) return 0;
  switch (effect) {
    case 3:
    case 46: {
      // Larger bodies tire less: 20 points become 10 at size 4.
      if (effect == 46 && getsize(vic) > 2) dmg = dmg * 2 / getsize(vic);
      burnorchill(vic, spec, pre, 100);
      // Fatigue stops at 200. At 190, 30 more points set it to 200 and cost a little health as
      // well.
      if (v.fatigue + dmg <= 200) {
        v.fatigue = (int16_t)(v.fatigue + dmg);
      } else {
        damage(vic, dn(2), 0, 0, loc);
        v.fatigue = 200;
      }
      return hitclamp32(dmg);
    }
    case 4:
    case 97:
      if (getmaxmorale(vic) >= 50) return 1;
      if (v.snr >= 0) squadaddcnt(v.snr, effect == 4 ? 1000 : 1);
      if (effect == 97) v.morbns = hitclamp16(v.morbns - arg);
      v.mc = effect == 4 ? 1000 : hitclamp16(v.mc + 1);
      return 1;
    case 7:
      v.psn = (int8_t)std::clamp<int64_t>(v.psn + dmg, 0, 100);
      return hitclamp32(dmg);
    case 8:
      v.fatigue = (int16_t)std::max<int64_t>(0, v.fatigue - dmg);
      return 1;
    case 10:
      givebattlebits(vic, (uint64_t)arg);
      return 1;
    case 11: {
      // Remembered because an affliction may lower the maximum. Hit points are cut to the new
      // maximum only if they were not above the old one.
      int32_t wasin = v.hp <= getmaxhp(vic);
      uint64_t bits = (uint64_t)arg;
      if (bits & 0x80000) addunitfx(vic, 602, 1, 1);
      if (bits & 0x40000000) addunitfx(vic, 600, 1, 1);
      // The two bits left out here were stored above as unit effects 602 and 600 and are not set
      // as afflictions.
      v.aff |= bits & ~0x40080000ull;
      if (wasin && v.hp > getmaxhp(vic)) setunithp(vic, getmaxhp(vic));
      return 1;
    }
    case 13:
      // Healing stops at the hit points of the unit's type, and a unit above that is left alone.
      if (v.hp < vm.hp) setunithp(vic, (int32_t)std::min<int64_t>(v.hp + dmg, vm.hp));
      return hitclamp32(dmg);
    case 15:
      dbgprintf("unr %d returning\n", vic);
      if (!canreturn(batland)) {
        dbgprintf("  returning failed\n");
        return 1;
      }
      hitoffield(vic);
      if (random(100) >= 10) {
        setunitlnr(vic, -15);
      } else {
        dbgprintf("  returning got lost in time\n");
        setunitlnr(vic, -11);
      }
      return 1;
    case 17:
      v.morbns = hitclamp16(std::min<int64_t>(v.morbns + arg, 5));
      return 1;
    case 20:
      battleteleport(vic);
      return 1;
    case 23:
      v.ben2 |= (uint64_t)arg;
      return 1;
    case 27:
      quitif(unr < 0, "duel without dueler");
      return astralduel(unr, vic, dmg, path, loc, fate);
    case 28:
    case 29:
      quitif(unr < 0, effect == 28 ? "eff_enslave: no enslaver" : "eff_charm: no enslaver");
      // Pretenders and prophets cannot be taken over, though the result is still 1.
      if (!(v.ben2 & BEN2_PRETENDER) && !(v.ben & BEN_PROPHET)) enslaveunit(unr, vic, effect == 28);
      return 1;
    case 54:
      // A type outside the table (damaged mod data) is not taken.
      if (v.mnr == arg || arg < 0 || arg > MAXMNR) return 1;
      setunitmnr(vic, (int32_t)arg);
      // Has to follow the change of type, so that the new form's maximum is used.
      setunithp(vic, getmaxhp(vic));
      return 1;
    case 56:
      if (v.owner == aowner && isholy(vic)) return 1;
      damage(vic, dmg, spec, spechi, loc);
      if (random(100) < 20) v.aff |= AFF_DISEASED;
      if (random(100) < 20) v.aff |= AFF_BLIND;
      return 1;
    case 66: {
      // Size shortens paralysis: 21 points on size 3 give 9. If 6 were already running, the
      // smaller of the two, 6, is halved into 3 points of damage, with 5 as the ceiling.
      int64_t p = (dmg - getsize(vic)) / 2;
      if (p < 1) return 0;
      int32_t old = getunitfx(vic, FX_PARALYSED, 1);
      addunitfx(vic, FX_PARALYSED, (int32_t)std::min<int64_t>(p, 32767), 0);
      int64_t m = std::min<int64_t>(old, p);
      dmgpath = path;
      if (m > 1) damage(vic, std::min<int64_t>(m / 2, 5), 0, 0, loc);
      return 1;
    }
    case 67:
      addunitfx(vic, FX_WEAKNESS, (int32_t)-arg, 1);
      return 1;
    case 72:
      dmgpath = path;
      // The value is a percentage here: 30 means 30 in 100 die of it, and the rest are healed by
      // up to 30 and keep the benefit.
      if (random(100) < dmg) {
        v.ben |= BEN_LIFESTREAM;
        damage(vic, NOAVOID + 99, 0, 0, loc);
        addkill(unr, vic);
        deathcurses(unr, vic, fate);
      } else {
        if (v.hp < vm.hp) setunithp(vic, (int32_t)std::min<int64_t>(v.hp + dmg, vm.hp));
        v.ben |= BEN_LIFESTREAM;
      }
      return 0;
    case 74:
      dmgpath = path;
      raiseslain(unr, vic, dmg, spec, spechi, loc);
      addkill(unr, vic);
      deathcurses(unr, vic, fate);
      return hitclamp32(dmg);
    case 101:  // years of age; negative ones rejuvenate
      ageunit(vic, (int32_t)std::clamp<int64_t>(arg, INT32_MIN, INT32_MAX), 0);
      return 1;
    case 103:
    case 104:
      quitif(unr < 0, effect == 103 ? "drain without drainer" : "weapondrain without drainer");
      if (unr == vic || unit[unr].hp < 1) return 0;
      dmgpath = path;
      return drainlife(unr, vic, dmg, spec, spechi, loc, fate, effect == 104);
    case 108:
      dbgprintf("unr %d worldbanished to %d\n", vic, (int32_t)arg);
      hitoffield(vic);
      quitif(arg < -50 || arg > MAXLNR, "bad worldbanish");
      setunitlnr(vic, (int32_t)arg);
      return 1;
    case 116:
      dbgprintf("unr %d swallowed by %d\n", vic, unr);
      swallow(unr, vic);
      return 1;
  }
  // The argument names the unit effect and the effect number carries its value: 504 gives 5, as
  // does 604 in the second range, which passes 1 as the last argument.
  if (effect >= 500 && effect <= 599) {
    addunitfx(vic, (int32_t)arg, effect - 499, 0);
    return 1;
  }
  if (effect >= 600 && effect <= 699) {
    addunitfx(vic, (int32_t)arg, effect - 599, 1);
    return 1;
  }
  return 0;
}

void deathcurses(int32_t killer, int32_t vic, int32_t mode) {
  if (killer < 0 || vic < 0 || unit[vic].hp > 0) return;
  if (mode == 1) {
    // A tie spares the killer: resistance 15 with a roll of 5 equals 14 with a roll of 6.
    if (getmr(killer) + ndrn(6, 2) < ndrn(6, 2) + 14) unit[killer].aff |= 0x2;
  } else if (mode < 0) {
    dbgprintf("Deathbanish on %s (killed %s, lnr %d)\n", mondata[unit[killer].mnr].name, mondata[unit[vic].mnr].name,
              mode);
    // The dead unit acts as the attacker, and mode is the negative province number. Effect 108
    // does not call deathcurses, so this cannot go on in a chain.
    hitunit(vic, killer, mode, 108, 0x4000, 0, 1, 4, 0);
  }
}

void addkill(int32_t killer, int32_t vic) {
  // May be called after any blow, as it counts only when the victim is really dead, and then just
  // for killers who are commanders.
  if (killer < 0 || killer >= MAXUNITS || vic < 0 || vic >= MAXUNITS || unit[vic].hp > 0) return;
  int32_t c = u2c(killer);
  if (c < 0) return;
  com[c].kills++;
  if (killer == curattacker) com[c].meleekills++;
}

void battleteleport(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "battleteleport: bad unr");
  if (unit[unr].hp <= 0) return;
  rmfromsq(unr);
  // The outermost squares are left out: a width of 30 gives 1 to 28.
  int32_t x = random(bg.w - 2) + 1;
  int32_t y = random(bg.h - 2) + 1;
  dnf(unr, x, y);
}

int32_t canreturn(int32_t lnr) {
  if (lnr < 0 || lnr >= MAXLANDS) return 0;
  const char *n = land[lnr].name;
  // strcmp gives 0 for equal names, so one match makes the result 0 and the unit cannot return
  // from there.
  return strcmp(n, "Inferno") && strcmp(n, "Cocytos") && strcmp(n, "The Void");
}
