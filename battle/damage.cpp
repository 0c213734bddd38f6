/*
 * Takes hit points from a unit and follows the blow to its end: avoidance, wounds, changes of
 * shape, revival or death. avoid lowers the amount, woundchance, sever and wound deal with
 * injuries, deatheffects tries the first revivals, and damage itself settles the rest and counts
 * the dead. Blasts on the way can lead back into damage, so one-use bits are cleared before their
 * blast goes off. An amount of NOAVOID or more passes the avoidance, one of NOREVIVE or more skips
 * the revivals. Swallowed units and broken communions are settled here too.
 */
#include "battle/damage.h"
#include <algorithm>
#include <cstdio>
#include <iterator>
#include "battle/aftermath.h"
#include "battle/battlestate.h"
#include "battle/deploy.h"
#include "battle/driver.h"
#include "battle/fieldquery.h"
#include "battle/grid.h"
#include "battle/soulless.h"
#include "battle/soundqueue.h"
#include "battle/tempunits.h"
#include "battleview/battlefx.h"
#include "battleview/battlemsgs.h"
#include "battleview/sqfx.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/afflictions.h"
#include "game/enchantments.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_ages.h"
#include "game/rules_dump.h"
#include "game/rules_hp.h"
#include "game/rules_links.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_size.h"
#include "game/rules_slots.h"
#include "game/rules_unitstats.h"
#include "game/settings.h"
#include "game/squads.h"
#include "game/unithooks.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "magic/battlecast.h"
#include "magic/blast.h"
#include "magic/hitunit.h"
#include "magic/unitfx.h"
#include "game/squadunits.h"

// Magic path of the coming blow, -1 for none. damage takes it and resets it at once, so blows that
// arise inside do not inherit it.
int32_t dmgpath = -1;
// Percent added to the chance of a wound: 50 turns 300 in 1000 into 450.
int32_t afflictbonus;
int32_t lossesatt, lossesdef, avengeratt, avengerdef;

namespace {

constexpr uint64_t AFF_CURSE = 0x2, AFF_PLAGUE = 0x8;
// compturn tests two of these bits by number, 0x100 and 0x40000000, so they must change together.
constexpr uint64_t BEN_BLESS = 0x1, BEN_LUCK = 0x2, BEN_BERSERK = 0x100, BEN_PAINTRANSFER = 0x200,
                   BEN_LIFEAFTERDEATH = 0x200000, BEN_AVENGER = 0x400000, BEN_ETHEREAL = 0x8000000,
                   BEN_COMMASTER = 0x20000000, BEN_COMSLAVE = 0x40000000, BEN_WOUNDWARD = 0x200ull << 32;
constexpr uint64_t BEN2_ONESAVE = 0x1, BEN2_MOSS = 0x8, BEN2_MIST = 0x10000, BEN2_TWICEBORN = 0x400000,
                   BEN2_RETURNING = 0x800000, BEN2_MIRROR = 0x1000000, BEN2_DEATHBLAST = 0x4000000,
                   BEN2_PYRE = 0x8000000, BEN2_FOOLREADY = 0x1ull << 32, BEN2_FOOLSPENT = 0x2ull << 32;

// Numbered abilities read here.
enum {
  FX_ITEMBLAST = 135,    // an item that bursts when its bearer dies
  FX_CRYSTALHEART = 115,
  FX_DEATHSHAPE = 193,   // the shape taken on death
  FX_SECONDSHAPE = 194,
  FX_TEMPSHAPE = 196,    // a second shape for the battle only
  FX_BERSERKER = 190,
  FX_ASTRALBLAST = 204,
  FX_CURSEDLUCK = 255,
  FX_TRULYETHEREAL = 260,
  FX_SPAWNS = 289,
  FX_DEATHFIRE = 297,
  FX_REINCARNATE = 304,
  FX_GROWHP = 335,
  FX_SHRINKHP = 336,
  FX_PROTFORCE = 383,
  FX_RETURNING = 393,
  FX_REFORM = 394,
  FX_DEATHDISEASE = 401,
  FX_WOUNDFEND = 406,
  FX_COMSLAVE = 432,
};
enum { PATH_AIR = 1, PATH_ASTRAL = 4, PATH_DEATH = 5 };
enum { ENCH_DEATHRISE = 55 };  // its owner's orvane raises the fallen of the battle
enum {
  M_FIRSTPHOENIX = 299,  // what a twice born rises as
  M_SPAWN = 308,
  M_RISEN = 313,
  M_NOLOSS = 326,
  M_REBORN = 1135,
};

int32_t alive(int32_t unr) { return unr >= 0 && unr < MAXUNITS && unit[unr].hp > 0; }
int32_t inbattle() { return batland >= 0; }

// Hit points are worked out in 64 bits and held within 16 here, so a huge blow cannot wrap round
// to a positive number: 20 - 100000 ends as -32768.
void sethp(int32_t unr, int64_t hp) {
  setunithp(unr, (int32_t)std::clamp<int64_t>(hp, -32768, 32767));
}

// A unit off the field for good in this battle, as the immortals and gurus are.
void offfield(int32_t unr) {
  if (inbattle()) {
    rmfromsq(unr);
    unlinkbattlespr(unr);
    communion(unr);
  }
  clearbattlestatus(unr);
}

// Parks a fallen unit that will rise again. The 1 hit point keeps the later steps of damage from
// treating it as dead, and lnr -6 tells damage that it has fallen already.
void awaitrise(int32_t unr) {
  unitrec &u = unit[unr];
  setunithp(unr, 1);
  setunitlnr(unr, -6);
  setunitsnr(unr, -1);
  u.order = 0;
}

void countdeath(int32_t cnr) {
  if (cnr >= 0 && com[cnr].deaths < 100) com[cnr].deaths++;
}

// The unit is both the source and the centre of the blast, so the blast falls on its own square
// and the area round it.
void blastself(int32_t unr, int64_t dmg, int32_t area, int32_t effect, uint32_t spec, int32_t spr, int32_t len,
               int32_t pen, int32_t path) {
  blastsquare(unr, unit[unr].x, unit[unr].y, 0, dmg, area, effect, spec, 0, spr, len, pen, path, 0);
}

// Avoidance, steps that need damage left; each returns the new amount.
int64_t avoid(int32_t vic, int64_t a, uint32_t spec, int32_t path, int32_t *dead) {
  unitrec &u = unit[vic];
  const monrow &m = mondata[u.mnr];
  int32_t lingering = (spec & SP_LINGERING) != 0;
  if (a > 0 && (u.ben & BEN_PAINTRANSFER) && a < NOAVOID) {
    // One slave dies for each 10 points begun. For 25 points three are asked for: if all three die
    // nothing is left and damage returns 1 at once, if only two die 25 - 20 = 5 points go on.
    int64_t n = (a + 9) / 10;
    int32_t c = u2c(vic);
    int32_t k = c >= 0 ? killslaves(c, (int32_t)std::min<int64_t>(n, 1000)) : 0;
    if (k == n) {
      *dead = 1;
      return 0;
    }
    a -= 10 * k;
  }
  if (a > 0 && (u.ben2 & BEN2_MIRROR) && a < NOAVOID && !lingering && !(spec & SP_MIND) && !(spec & SP_AREASPELL)) {
    int32_t c = u2c(vic);
    // Two images per level of air, at least one. Level 2 gives 4 images and 100 / 5 = 20, so draws
    // of 21 to 99 avoid the blow. The images vanish in damage as soon as a blow gets through.
    int32_t images = std::max(1, 2 * (c >= 0 ? getpath(c, PATH_AIR) : 0));
    if (random(100) > 100 / (images + 1)) {
      dbgprintf2("Mirror Image negated %d pnts of dmg\n", (int32_t)a);
      a = 0;
    }
  }
  int32_t pf = getunitfx(vic, FX_PROTFORCE, 1);
  // Helps in half the cases; armour piercing halves the reduction and armour negating ignores it.
  if (a > 0 && pf > 0 && a < NOAVOID && !lingering && !(spec & SP_ARMORNEGATING) && random(100) < 50) {
    int32_t r = (spec & SP_ARMORPIERCING) ? pf / 2 : pf;
    dbgprintf2("Protforce reduce dmg by %d\n", r);
    a = std::max<int64_t>(0, a - r);
  }
  if (a > 0 && ((m.flags & MF_ETHEREAL) || (u.ben & BEN_ETHEREAL)) && a < NOAVOID) {
    // Plain ethereal units shrug off only blows that are not magic, three times in four. The
    // further ability below also works against magic, except on the astral path.
    if (spec & SP_NOTMAGIC) {
      if (random(100) < 75) {
        dbgprintf2("Ethereal negated %d pnts of dmg\n", (int32_t)a);
        a = 0;
      } else {
        dbgprintf2("Ethereal failed\n");
      }
    }
    if (a > 0 && random(100) < getunitfx(vic, FX_TRULYETHEREAL, 1) && path != PATH_ASTRAL) {
      dbgprintf2("Super Ethereal negated %d pnts of dmg\n", (int32_t)a);
      a = 0;
    }
  }
  if (a > 0 && (u.ben2 & BEN2_MIST) && a < NOAVOID && !lingering) {
    dbgprintf2("Mistform negated %d pnts of dmg\n", (int32_t)(a - 1));
    // Whatever the blow, 1 point remains. The mist survives only a blow that is not magic and at
    // most 25, and even then it fails once in 100; a magic blow or one of 26 ends it.
    if (!((spec & SP_NOTMAGIC) && random(100) >= 1 && a <= 25)) {
      dbgprintf2("Mistform expired (dmg %d)\n", (int32_t)a);
      u.ben2 &= ~BEN2_MIST;
    }
    a = 1;
  }
  if (a > 0 && (u.ben2 & BEN2_MOSS) && a < NOAVOID && !lingering && random(100) < 75) {
    int32_t r = random(11) + 10;
    a = std::max<int64_t>(0, a - r);
    dbgprintf2("Mossbody negated %d pnts -> %d (ben2 0x%x)\n", r, (int32_t)a, (uint32_t)u.ben2);
    if (a > 0) {
      // Damage left over bursts the moss. The bit goes first, because the blast falls on the
      // unit's own square.
      u.ben2 &= ~BEN2_MOSS;
      blastself(vic, 1, 4, 7, 0x2080, 10139, 9, 1, 6);
      battlewait();
    }
  }
  // A scratch of 1 point does not use up the savers below unless the unit has 2 hit points or
  // less. It is worked out here so that it sees what the earlier steps left, such as the 1 point
  // of a mist form.
  int32_t fewhp = a > 1 || u.hp <= 2;
  if (a > 0 && (u.ben2 & BEN2_ONESAVE) && a < NOAVOID && !lingering && fewhp) {
    dbgprintf2("Onesave negated %d pnts of dmg\n", (int32_t)a);
    a = 0;
    u.ben2 &= ~BEN2_ONESAVE;
  }
  if (a > 0 && (u.ben2 & BEN2_FOOLREADY) && a < NOAVOID && !lingering) {
    if (fewhp) {
      dbgprintf2("Fool's luck negated %d pnts of dmg\n", (int32_t)a);
      a = 0;
      u.ben2 = (u.ben2 & ~BEN2_FOOLREADY) | BEN2_FOOLSPENT;
    }
  } else if (a >= 2 && (u.ben2 & BEN2_FOOLSPENT) && a < NOAVOID && !lingering) {
    dbgprintf2("Fool's luck doubled %d pnts of dmg\n", (int32_t)a);
    a *= 2;
    u.ben2 &= ~BEN2_FOOLSPENT;
  }
  // Luck comes last and looks only at blows large enough to threaten the unit's life. The undead,
  // the lifeless and the cursed have no use of it.
  if (a > 0 && (u.ben & BEN_LUCK) && a < NOAVOID && !lingering && a >= u.hp - getundying(vic) &&
      getunitfx(vic, FX_CURSEDLUCK, 1) <= 0 && !islifeless(vic) && !isundead(vic) && random(100) < 75) {
    dbgprintf2("Luck negated %d pnts of dmg\n", (int32_t)a);
    a = 0;
  }
  return a;
}

// Cut by the cap of a limb or head hit: the blow may kill or sever.
void sever(int32_t vic, int32_t hitloc, uint32_t spechi) {
  unitrec &u = unit[vic];
  int32_t oneheaded = countslots(-1, u.mnr, 2) == 1;
  if (hitloc == HL_HEAD && oneheaded && !ismindlesslifeless(vic) && u.hp > 0) setunithp(vic, 0);
  if (!(spechi & SPHI_SLASH)) return;
  if (hitloc == HL_ARM) {
    addfx600(vic);
    eir(vic, 1);
  } else if (hitloc == HL_LEG) {
    u.aff |= AFF_CRIPPLED;
  } else if (hitloc == HL_HEAD) {
    u.aff |= AFF_LOSTHEAD;
    if (oneheaded) u.aff |= AFF_FEEBLEMINDED | AFF_MUTE;
    eir(vic, 1);
  }
}

// The chance in 1000 that a blow of a points wounds the unit.
int64_t woundchance(int32_t vic, int64_t a) {
  unitrec &u = unit[vic];
  // A blow of 5 against a maximum of 20 gives 250. A curse makes it 500, regeneration 10 halves
  // that to 250, and a fend of 50 leaves 125. Regeneration below 5 changes nothing, the fend
  // counts for at most 90, and the result is never below 2.
  int64_t c = a * 1000 / getmaxhp(vic);
  c += c * afflictbonus / 100;
  if (u.aff & AFF_CURSE) c += 250;
  int32_t regen = getregen(vic);
  if (regen >= 5) c = c * 100 / (regen * 20);
  int32_t w = getunitfx(vic, FX_WOUNDFEND, 1) + ((u.ben & BEN_WOUNDWARD) ? 50 : 0);
  if (w != 0) c = c * (100 - std::min(w, 90)) / 100;
  return std::max<int64_t>(c, 2);
}

void wound(int32_t vic, int64_t c, int32_t hitloc) {
  if (random(1000) >= c) return;
  // The full chance decides whether there is a wound; capped at 333 it then decides the kind. With
  // 250, one wound in six goes to addafflict2, and never more than 333 in 1500.
  c = std::min<int64_t>(c, 333);
  if (random(1500) < c) {
    addafflict2(vic, hitloc);
    eir(vic, 1);
  } else {
    addafflict(vic, hitloc);
  }
}

// The revivals and death blasts of a unit at 0 hit points; 1 when it lives on.
int32_t deatheffects(int32_t vic) {
  unitrec &u = unit[vic];
  int32_t cnr = u2c(vic);
  if (u.hp > 0) return 0;
  if ((u.ben2 & BEN2_PYRE) && u.lnr == batland) {
    dbgprintf("phoenixpyre %s, unr %d\n", mondata[u.mnr].name, vic);
    // Cleared while the blast runs and set again only if the unit rises. Each rising adds fatigue,
    // and from 100 on the pyre burns without bringing the unit back.
    u.ben2 &= ~BEN2_PYRE;
    blastself(vic, 10, 50, EF_DAMAGE, 0x40, 10133, 9, 1, 0);
    battlewait();
    if (u.fatigue < 100) {
      u.ben2 |= BEN2_PYRE;
      u.fatigue = (int16_t)(u.fatigue + drn(20) + 30);
      setunithp(vic, getmaxhp(vic));
      countdeath(cnr);
      battleteleport(vic);
    }
  }
  // A pyre may have restored the hit points; the later effects belong only to a unit that is still
  // down.
  if (u.hp > 0) return 0;
  if (u.ben2 & BEN2_DEATHBLAST) {
    u.ben2 &= ~BEN2_DEATHBLAST;
    blastself(vic, 15, 35, EF_DAMAGE, 0x1088, 10183, 9, 1, 0);
    battlewait();
  }
  for (int32_t i = 0; i < 2 && cnr >= 0; i++) {
    int32_t v = getitemfx(cnr, FX_ITEMBLAST, 0);
    if (v <= 0 || lastfxslot < 0) break;
    // getitemfx leaves the slot in lastfxslot, which must be read before the next such call.
    // Emptying the slot lets the second round find another item of the kind.
    com[cnr].items[lastfxslot] = 0;
    blastself(vic, 20, v, EF_DAMAGE, 0x60, 10133, 5, 1, 0);
  }
  if (u.hp > 0) return 0;
  if (int32_t v = getunitfx(vic, FX_DEATHFIRE, 1); v > 0) blastself(vic, 10, v, EF_DAMAGE, 0x60, 10133, 5, 1, 0);
  if (int32_t v = getunitfx(vic, FX_DEATHDISEASE, 1); v > 0)
    blastself(vic, 1, v, EF_AFFLICT, 0x1080, 10222, 5, 5, PATH_DEATH);
  if (int32_t v = getunitfx(vic, FX_ASTRALBLAST, 1); v > 0)
    blastself(vic, 20, v, EF_PARALYSE, 0x1080, 10153, 5, 1, PATH_ASTRAL);
  if (u.hp > 0) return 0;
  if (cnr >= 0 && getitemfx(cnr, FX_CRYSTALHEART, 0) > 0 && lastfxslot >= 0) {
    dbgprintf("Crystal Heart com %d pos %d\n", cnr, lastfxslot);
    com[cnr].items[lastfxslot] = 0;
    setunithp(vic, getmaxhp(vic));
    u.fatigue = 0;
    countdeath(cnr);
    return 1;
  }
  int32_t t = getunitfx(vic, FX_DEATHSHAPE, 0);
  // Only a shape with more hit points than the present one counts as a revival. The same ability
  // with a smaller shape is left to shapechange when it is called elsewhere.
  if (t > 0 && t <= MAXMNR && mondata[t].hp > mondata[u.mnr].hp) {
    int32_t old = u.mnr;
    if (shapechange(vic)) {
      if (shapeundolast < SHAPEUNDOLEN - 1) shapeundo[++shapeundolast] = {vic, old};
      fullammo(vic);
      eir(vic, 1);
      return 1;
    }
  }
  int32_t temp = 0;
  t = getunitfx(vic, FX_SECONDSHAPE, 0);
  if (t <= 0) {
    t = getunitfx(vic, FX_TEMPSHAPE, 0);
    temp = 1;
  }
  if (t > 0 && t <= MAXMNR) {
    int32_t old = u.mnr;
    if (temp) u.tmp = 1;
    // The damage beyond 0 is carried into the new shape: -4 with a shape of 15 gives 11, and -30
    // gives 1.
    sethp(vic, std::max(1, u.hp + mondata[t].hp));
    setunitmnr(vic, t);
    if (temp) {
      // Years beyond the old shape's starting age are added to the new one's. Age 32 from a start
      // of 20 becomes 72 with a start of 60; a unit younger than its start loses at most a third
      // of the new start.
      int32_t grown = std::max(u.age - startage(old), -(startage(t) / 3));
      u.age = (int16_t)(startage(t) + grown);
    }
    healafflictn(vic, 10);
    fullammo(vic);
    eir(vic, 1);
    return 1;
  }
  // Leaves a hostile spawn on the square and lowers the ability by one; the unit itself goes on
  // dying.
  if (getunitfx(vic, FX_SPAWNS, 1) >= 2) {
    addunitfx(vic, FX_SPAWNS, -1, 1);
    newtempunit(M_SPAWN, u.x, u.y, THIRDSIDE, -1);
  }
  // Must come before the unit leaves its square, since the swallowed are set down round it.
  freeswallowed(vic);
  if (u.fatigue < 100 && random(100) < getunitfx(vic, FX_REFORM, 1)) {
    u.fatigue = (int16_t)(u.fatigue + drn(6) + 6);
    setunithp(vic, getmaxhp(vic));
    if (cnr >= 0) {
      countdeath(cnr);
      loseallitems(cnr);
    }
    battleteleport(vic);
    return 1;
  }
  return 0;
}

}  // namespace

// Returns 1 when the victim is dead, or when slaves took the whole blow for it, and 0 when it
// lives, was revived or was already down. Several steps change the monster number, so the monster
// row is fetched again after them.
int32_t damage(int32_t vic, int64_t amount, uint32_t spec, uint32_t spechi, int32_t hitloc) {
  bug3(vic >= MAXUNITS, "damage: bad vic", vic);
  if (vic < 0 || unit[vic].hp < 1) return 0;
  unitrec &u = unit[vic];
  bug3(u.mnr < 0 || u.mnr > MAXMNR, "damage: bad m", vic);
  int32_t path = dmgpath;
  dmgpath = -1;
  dbgprintf2((spec & SP_AREASPELL) ? "damage %d on %s, spec0x%x(missile) ba%d\n" : "damage %d on %s, spec0x%x ba%d\n",
             (int32_t)amount, mondata[u.mnr].name, spec, hitloc);
  if (u.owner < 0 || u.owner >= MAXKINGDOMS) {
    // A unit of no kingdom would corrupt every per-kingdom table it reaches:
    // it dies under the kingdom of temporary bands, with or without a log.
    dbgprintf("*** Warning: damage: bad owner, unit %d owner %d\n", vic, u.owner);
    u.owner = 2;
    amount = KILLAMOUNT;
  }
  // Negative amounts count as 0, so damage cannot heal; the checks on shape and returning still
  // run.
  int64_t a = std::max<int64_t>(amount, 0);
  int32_t painted = 0;
  a = avoid(vic, a, spec, path, &painted);
  if (painted) return 1;
  if (a > 0 && (u.ben & BEN_AVENGER) && !(spec & SP_LINGERING)) {
    dbgprintf2("Holy Avenger activated\n");
    if (u.owner == leftplayer)
      avengeratt++;
    else
      avengerdef++;
  }
  int32_t capped = 0;
  if (hitloc == HL_HEAD || hitloc == HL_ARM || hitloc == HL_LEG) {
    // The cap is half the base hit points of the monster, rounded up, not of the unit's own
    // maximum. With a base of 15 an arm hit of 12 takes 8, and having been cut makes it able to
    // sever.
    int64_t cap = (mondata[u.mnr].hp + 1) / 2;
    if (a > cap) {
      a = cap;
      capped = 1;
    }
  }
  sethp(vic, u.hp - a);
  if (a > 0) {
    u.ben2 &= ~BEN2_MIRROR;
    // The chance is taken before a severed limb drops the items that change it.
    int64_t c = woundchance(vic, a);
    if (capped) sever(vic, hitloc, spechi);
    wound(vic, c, hitloc);
  }
  // A survivor leaves the battle for lnr -15, without squad or order. The bit works once, while
  // the ability remains.
  if (u.hp > 0 && ((u.ben2 & BEN2_RETURNING) || getunitfx(vic, FX_RETURNING, 1) > 0)) {
    dbgprintf("auto returning (unr %d, hp left %d)\n", vic, u.hp);
    rmfromsq(vic);
    clearbattlestatus(vic);
    communion(vic);
    u.ben2 &= ~BEN2_RETURNING;
    setunitlnr(vic, -15);
    setunitsnr(vic, -1);
    u.order = 0;
  }
  if (u.hp < getmaxhp(vic) * 8 / 10 && inbattle()) u.mc++;
  if (a > 0 && a < NOREVIVE && inbattle()) {
    addunitsqfx(vic, 10163, 5);
    if (getunitfx(vic, FX_BERSERKER, 1) > 0 && ndrn(6, 3) < getmaxmorale(vic)) u.ben |= BEN_BERSERK;
  }
  // Comes before the death tests and leaves a unit at 0 hit points or below alone.
  shrinkgrow(vic);
  if (u.hp <= 0 && a < NOREVIVE && deatheffects(vic)) return 0;
  int32_t cnr = u2c(vic);
  const monrow *m = &mondata[u.mnr];
  // These leave the field first and are then judged by the province: with friendly orvane they
  // wait to rise, otherwise they go on to the ordinary death below. One already waiting only gets
  // its 1 hit point back.
  if (a < NOREVIVE && u.hp <= 0 && ((m->flags & MF_IMMORTAL) || (u.ben2 & BEN2_TWICEBORN) || u.lnr == -6)) {
    dbgprintf("Immortal/Twiceborn %s perished\n", m->name);
    offfield(vic);
    if (u.lnr == -6) {
      dbgprintf("immortal already killed\n");
      setunithp(vic, 1);
    } else if (u.lnr >= 0 && friendlyorv(u.owner, u.lnr) >= 1) {
      if (u.ben2 & BEN2_TWICEBORN) {
        dbgprintf("twiceborn resurrected\n");
        u.ben2 &= ~BEN2_TWICEBORN;
        // A unit that was undead, a demon or lifeless keeps its items, and the death is not
        // counted.
        if (!isundead(vic) && !isdemon(vic) && !islifeless(vic)) {
          countdeath(cnr);
          if (cnr >= 0) loseallitems(cnr);
        }
        awaitrise(vic);
        setunitmnr(vic, M_FIRSTPHOENIX);
        if (cnr >= 0 && getpath(cnr, PATH_DEATH) > 0 && random(100) < 20) {
          // Levels above 100 would make the game's files unreadable.
          if (com[cnr].paths[PATH_DEATH] < 100) com[cnr].paths[PATH_DEATH]++;
          if (!abortable) {
            int32_t msg = newmsg(-1, u.owner, 2, cnr);
            t2msg(msg, "The death of %s has greatly increased his understanding of death.", com[cnr].name);
          }
        }
      }
      m = &mondata[u.mnr];
      // A twice born has 1 hit point again by now, so it does not die a second time here as an
      // immortal.
      if (u.hp <= 0 && (m->flags & MF_IMMORTAL)) {
        dbgprintf("immortal resurrected\n");
        countdeath(cnr);
        if (cnr >= 0) loseallitems(cnr);
        awaitrise(vic);
      }
    }
    if (u.lnr == -6) {
      u.order = 0;
      setunitsnr(vic, -1);
    }
  }
  // The living get up as soulless with the damage beyond 0 carried over, at least 1 hit point
  // left, and without blessing, berserk rage, plague or poison.
  if (a < NOREVIVE && u.hp <= 0 && (u.ben & BEN_LIFEAFTERDEATH) && !isundead(vic)) {
    int32_t t = soullessform(vic);
    if (t >= 0) {
      setunitmnr(vic, t);
      sethp(vic, std::max(1, u.hp + mondata[t].hp));
      u.fatigue = 0;
      fullammo(vic);
      u.aff &= ~AFF_PLAGUE;
      u.ben &= ~(BEN_BLESS | BEN_BERSERK);
      u.psn = 0;
      return 0;
    }
  }
  if (a < NOREVIVE && u.hp <= 0 && u.lnr >= 0 && getunitfx(vic, FX_REINCARNATE, 1) >= 1) {
    dbgprintf("Guru %s perished\n", mondata[u.mnr].name);
    offfield(vic);
    int32_t cap = u.owner >= 0 ? kingdom[u.owner].capital : -1;
    // A replay draws and changes the records as the hosted battle did, so that
    // its checksums stay in step; only the messages are left out.
    if (friendlyorv(u.owner, u.lnr) >= 1 && land[u.lnr].orvane >= 1) {
      int32_t need = random(35);
      // need runs from 0 to 34: with 15 experience only a draw of 0 passes, with 49 each one does.
      // The ability's own chance comes on top.
      if (u.xp >= need + 15 && random(100) < getunitfx(vic, FX_REINCARNATE, 1)) {
        int32_t msg = abortable ? -1 : newmsg(-1, u.owner, 2, cnr);
        // The draw lies between 50 and 99. Up to 50 experience the guru is reborn for certain, at
        // 75 in half the cases, from 100 never; then he dies for good and the capital's orvane
        // shifts by one.
        if (random(50) + 50 >= u.xp) {
          countdeath(cnr);
          if (cnr >= 0) loseallitems(cnr);
          // Kills decide the new body: none keeps the old form, four or more are certain to give a
          // new one, which also costs all magic paths.
          if (cnr >= 0 && random(4) < com[cnr].kills) {
            setunitmnr(vic, M_REBORN + random(2));
            std::fill(std::begin(com[cnr].paths), std::end(com[cnr].paths), 0);
          }
          t2msg(msg, "%s has died and been reincarnated as a fully grown %s.", cnr >= 0 ? com[cnr].name : "",
                mondata[u.mnr].name);
          awaitrise(vic);
          // Only the lower 32 bits of the afflictions are healed; the upper ones remain.
          u.aff &= ~0xffffffffull;
        } else {
          t2msg(msg, "%s's death brought him as close to god as possible. He is now part of the God's Orvane.",
                cnr >= 0 ? com[cnr].name : "");
          if (cap >= 0 && cap < MAXLANDS) {
            landrec &l = land[cap];
            if (friendlyorv(u.owner, cap) >= 1)
              l.orvane = (int16_t)std::min(10, l.orvane + 1);
            else
              l.orvane = (int16_t)std::max(0, l.orvane - 1);
          }
        }
      }
    }
  }
  // The revivals above show themselves by hit points over 0. From here on the unit is dead.
  if (u.hp > 0) return 0;
  m = &mondata[u.mnr];
  // The death cry is drawn whether or not anyone hears it, so shown and
  // hidden battles draw alike.
  int32_t cry = 82;
  if (m->flags & MF_FEMALE) {
    cry = 80 + random(2);
  } else if (random(100) < 50) {
    cry = 33 + random(5);
  }
  if (bgvisible && battleplaysmp && m->mor < 50 && !isundead(vic) && amount < 9000) battleplaysmp(cry, fxvol, 128);
  if (inbattle() && batland < MAXLANDS && !isundead(vic) && !islifeless(vic) && !(m->flags & (MF_NEEDNOTEAT | MF_ETHEREAL | MF_ANIMAL)))
    land[batland].corpses[1]++;
  // Temporary units, among them those in a shape for the battle only, are no losses to either
  // side.
  if (!u.tmp && u.mnr != M_NOLOSS) {
    if (u.owner == leftplayer)
      lossesatt++;
    else if (u.owner == rightplayer)
      lossesdef++;
  }
  if (inbattle()) {
    // A unit of no squad shakes nobody else.
    if (u.snr != -1) squadaddcnt(u.snr, 100);
    // The square is noted before the body is removed, because the risen one is put there. A blow
    // of NOAVOID or more leaves nobody to rise.
    int32_t x = u.x, y = u.y;
    rmfromsq(vic);
    unlinkbattlespr(vic);
    if (!isundead(vic) && !islifeless(vic) && a < NOAVOID) {
      int32_t e = findench(ENCH_DEATHRISE, -1, -1);
      if (e >= 0 && ench[e].eowner >= 0 && friendlyorv(ench[e].eowner, batland) >= 1)
        newtempunit(M_RISEN, x, y, ench[e].eowner, -1);
    }
  }
  prophetdied(vic);
  return 1;
}

// A swallowed unit is off the grid but still in the province: x is -2 and y holds the number of
// its eater. swalloweffect and freeswallowed know it by this pair.
void swallow(int32_t eater, int32_t victim) {
  if (!alive(eater) || !alive(victim)) return;
  dbgprintf2("%s swallowed by %s\n", mondata[unit[victim].mnr].name, mondata[unit[eater].mnr].name);
  battlemsgt(2, "%s was swallowed by %s", mondata[unit[victim].mnr].name, mondata[unit[eater].mnr].name);
  rmfromsq(victim);
  unit[victim].x = -2;
  unit[victim].y = eater;
}

void swalloweffect(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "swalloweffect: bad unr");
  unitrec &u = unit[unr];
  if (u.x != -2) return;
  dbgprintf2("swalloweffect on %s\n", mondata[u.mnr].name);
  int32_t e = u.y;
  if (e < 0 || e >= MAXUNITS) {
    char msg[64];
    snprintf(msg, sizeof msg, "bad swallower %d %d", unr, e);
    quit(msg);
    return;
  }
  // Kept for the messages, as damage may change the monster number in between.
  const char *name = mondata[u.mnr].name;
  dbgprintf2("swalloweffect on %s by %s\n", name, mondata[unit[e].mnr].name);
  if (int32_t v = getunitfx(e, 374, 1); v > 0) {
    battlemsgt(2, "Swallowed %s took %d points of damage from digestion", name, v);
    // SP_LINGERING keeps mirror images, mist, moss and luck from helping against digestion.
    damage(unr, v, SP_LINGERING, 0, 0);
  }
  if (int32_t v = getunitfx(e, 375, 1); v > 0) {
    // Taken before the damage lowers the hit points: 8 points against a victim with 5 left heal
    // the eater by 5.
    int32_t heal = std::min<int32_t>(v, u.hp);
    battlemsgt(2, "Swallowed %s took %d points of damage from digestion", name, v);
    battlemsgt(2, "%s healed %d points of damage by digesting", mondata[unit[e].mnr].name, heal);
    damage(unr, v, SP_LINGERING, 0, 0);
    if (unit[e].hp > 0) sethp(e, unit[e].hp + heal);
  }
  // A dead victim must not keep -2, or it would still pass for swallowed.
  if (u.hp <= 0) u.x = -1;
  if (unit[e].hp <= 0) freeswallowed(e);
}

void freeswallowed(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "freeswallowed: bad unr");
  int32_t x = unit[unr].x, y = unit[unr].y;
  // An eater that is off the grid has no square, so its victims come out in the middle of the
  // field.
  if (x < 0) {
    x = bg.w / 2;
    y = bg.h / 2;
  }
  if (batland < 0) return;
  for (int32_t v = firstlandunit(batland); v >= 0; v = nextlandunit(batland, v)) {
    unitrec &s = unit[v];
    if (s.x != -2 || s.y != unr || s.hp <= 0) continue;
    battlemsgt(2, "%s was freed", mondata[s.mnr].name);
    dbgprintf2("%s unswallowed\n", mondata[s.mnr].name);
    s.x = -1;
    dnf(v, x, y);
  }
}

int32_t shapechange(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "shapechange: bad unr");
  unitrec &u = unit[unr];
  int32_t t = getunitfx(unr, FX_DEATHSHAPE, 0);
  if (t <= 0 || t > MAXMNR) return 0;
  // The damage taken is carried over, not the hit points. At -3 of 10 the unit has taken 13, which
  // leaves 17 in a shape of 30. At 4 of 20 a shape of 12 would leave -4, so the smaller shape is
  // refused and the old one put back.
  int32_t taken = getmaxhp(unr) - u.hp;
  int32_t old = u.mnr;
  setunitmnr(unr, t);
  int32_t left = getmaxhp(unr) - taken;
  if (mondata[t].hp < mondata[old].hp && left < 1) {
    setunitmnr(unr, old);
    return 0;
  }
  setunithp(unr, std::max(1, left));
  return 1;
}

void shrinkgrow(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "shrinkgrow: bad unr");
  unitrec &u = unit[unr];
  if (!anyfxslot(unr, {FX_SHRINKHP, FX_GROWHP})) return;  // most units neither shrink nor grow
  // Shapes of one family stand next to each other in the table, the smaller one at mnr + 1. The
  // limit of ten ends the loop when two shapes would keep changing into each other.
  for (int32_t i = 0; i < 10 && u.hp > 0; i++) {
    int32_t stepped = 0;
    int32_t s = getunitfx(unr, FX_SHRINKHP, 1);
    if (s > 0 && u.hp <= s && u.mnr < MAXMNR) {
      dbgprintf("##### %s shrinked because %d HP <= %d\n", mondata[u.mnr].name, u.hp, s);
      setunitmnr(unr, u.mnr + 1);
      stepped = 1;
    }
    int32_t g = getunitfx(unr, FX_GROWHP, 1);
    if (g > 0 && u.hp >= g && u.mnr > 0) {
      dbgprintf("##### %s growed because %d HP >= %d\n", mondata[u.mnr].name, u.hp, g);
      setunitmnr(unr, u.mnr - 1);
      stepped = 1;
    }
    if (!stepped) break;
  }
}

// Ends the unit's enchantments on the battle whose strength is below 1, then strikes the slaves if
// no master is left. Both callers here take the unit off its square first.
void communion(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "communion: bad unr");
  if (batland < 0) return;
  for (int32_t e = 0; e <= highestench; e++)
    if (ench[e].kind > 0 && ench[e].caster == unr && ench[e].elnr == batland && ench[e].strength < 1)
      clearench(e);
  unitrec &u = unit[unr];
  int32_t cnr = u2c(unr);
  if (cnr < 0 || !(u.ben & BEN_COMMASTER)) return;
  // Counted as the casting counts them: slaves by magic or the slave ability,
  // only masters with magic of their own.
  if (commbrs(cnr, 0, batland) < 1 || commbrs(cnr, 1, batland) != 0) return;
  dbgprintf("Last communion master is gone\n");
  for (int32_t c = firstlandcom(batland); c >= 0; c = nextlandcom(batland, c)) {
    int32_t v = com[c].unr;
    if (v == unr || !alive(v) || unit[v].owner != u.owner) continue;
    if (!(((unit[v].ben & BEN_COMSLAVE) && magicsum(c) > 0) || getunitfx(v, FX_COMSLAVE, 1) >= 1)) continue;
    dbgprintf("  communion backlash for %s\n", com[c].name);
    // Each slave takes two hits on the astral path, an affliction and a stun drawn anew for each.
    hitunit(unr, v, 0x1000000000ll, EF_AFFLICT, 0, 0, 1, PATH_ASTRAL, 1);
    hitunit(unr, v, ndrn(50, 3), EF_STUN, 0, 0, 1, PATH_ASTRAL, 1);
  }
}

// The hook passes its flags signed; the casts keep the bits and give damage the unsigned words it
// tests.
static int32_t damagehook(int32_t vic, int64_t amount, int32_t spec, int32_t spechi, int32_t hitloc) {
  return damage(vic, amount, (uint32_t)spec, (uint32_t)spechi, hitloc);
}

// Gives the game layer its way into damage; unit_hooks.damage does not lead here until this has
// run.
void initdamagehook() { unit_hooks.damage = damagehook; }
