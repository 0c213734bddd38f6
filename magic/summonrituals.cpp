/*
 * Carries out the rituals that create beings, reading the caster, province, raw damage and number
 * of effects from the ritcast. Damage is checked as a monster type or narrowed to a summoning
 * code, then resolved directly or through dosummon, and the beings are placed by newunits, newcom
 * or popgang. Distant rituals first ask rittarget for a province and stop when it gives none.
 * Rebirth and the captain ritual reuse an existing unit instead, and conversion also takes people
 * from the province.
 */
#include "magic/summonrituals.h"

#include <algorithm>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/afflictions.h"
#include "game/armies.h"
#include "game/commanders.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_hp.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/unitcounts.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "magic/ritualchecks.h"
#include "magic/spells.h"
#include "magic/summon.h"

namespace {

enum {
  FX_SUMPEN = 161,  // item ability: penetration, also the strength of a conversion
  KDM_TEMPBANDS = 2,
};

// Takes 64 bits so that raw damage can be tested before it is narrowed. Row 0 is refused as well.
bool sumrittype(int64_t t) { return t >= 1 && t <= MAXMNR; }

// The raw damage as a summoning code; one beyond 32 bits is no code.
int32_t sumritcode(const ritcast &c) {
  // -999 lies just outside the tag codes, which start at -1000, so dosummon treats it as a bad
  // code and returns 0.
  return c.raw >= INT32_MIN && c.raw <= INT32_MAX ? (int32_t)c.raw : -999;
}

// One unit of the type in the province, at full hit points; the unit, -1 none.
int32_t sumritunit(int32_t type, int32_t owner, int32_t lnr) {
  if (!sumrittype(type)) return -1;
  const int32_t u = newunits(type, owner, 1, lnr, -1);
  if (u >= 0) setunithp(u, getmaxhp(u));
  return u;
}

// A commander of the type standing in the province; the commander, -1 none.
int32_t sumritcom(int32_t type, int32_t owner, int32_t lnr, int32_t sethome) {
  if (!sumrittype(type)) return -1;
  const int32_t k = newcom(type, owner);
  if (k < 0 || com[k].unr < 0) return -1;
  setunitlnr(com[k].unr, lnr);
  if (sethome) unit[com[k].unr].home = (int16_t)lnr;
  return k;
}

int32_t sumritscale(int32_t lnr, int32_t s) { return land[lnr].scales[s]; }

}  // namespace

// The type is drawn anew for each being, so a random code gives a mixed group. Codes -1, -2 and -4
// bypass dosummon and call the random pickers with other arguments; -1 therefore skips the corpse
// check made there.
void ritsummonunits(ritcast &c) {
  const int32_t code = sumritcode(c);
  // Added in 64 bits so the bonus cannot overflow the sum, then capped at the size of the unit
  // table.
  const int64_t n = std::min<int64_t>((int64_t)c.nreff + summonbonus(c.cnr, code), MAXUNITS);
  for (int64_t i = 0; i < n; i++) {
    int32_t type;
    if (c.raw == -1)
      type = rndundead(c.owner, c.lnr, 100, 90, 1);
    else if (c.raw == -2)
      type = rndindepmnr(c.owner, 100);
    else if (c.raw == -4)
      type = rndindepmnr2(c.owner, 100);
    else
      type = dosummon(c.owner, c.lnr, code, nullptr);
    // Type 0 is the empty row a bad code gives: no unit of it.
    if (type <= 0) continue;
    // A result of -1 can mean a bad type or no room. Only a valid type that fails ends the loop; a
    // bad one is merely skipped.
    if (sumritunit(type, c.owner, c.lnr) < 0 && sumrittype(type)) return;  // the table is full
  }
}

void ritsummoncom(ritcast &c) {
  if (!sumrittype(c.raw)) return;
  sumritcom((int32_t)c.raw, c.owner, c.lnr, 1);
  if (c.raw == 490) {
    // Called for its side effect: it leaves the slot of the lamp in lastfxslot, which must be read
    // before another item query can change it.
    getitemfx(c.cnr, FX_JINNLAMP, 0);
    const int32_t slot = lastfxslot;
    dbgprintf("Jinn made, remove lamp (%d)\n", slot);
    if (slot >= 0 && slot < COMITEMS) com[c.cnr].items[slot] = 0;
  }
}

void rituniquebeing(ritcast &c, int32_t effect) {
  int32_t lnr = c.lnr;
  if (effect == 114) {
    lnr = rittarget(c);
    if (lnr <= 0) return;
  }
  const int32_t kind = sumritcode(c);
  int32_t type = -1, tries = 0;
  // Draws again until the type is valid and no such being is counted anywhere. After UNIQUETRIES
  // draws the type is still -1 and no one answers.
  while (tries < UNIQUETRIES) {
    tries++;
    const int32_t t = uniquebeing(c.owner, lnr, kind);
    if (sumrittype(t) && mc(t, MC_ANYWHERE, -1, 1, 1) <= 0) {
      type = t;
      break;
    }
  }
  dbgprintf(effect == 114 ? "uniquefarsum %d tries %d\n" : "uniquecom %d tries %d\n", type, tries);
  if (type < 0) {
    t2msg(c.report, "No one answered the spell.");
    return;
  }
  const int32_t k = sumritcom(type, c.owner, lnr, 0);
  if (k >= 0) t2msg(c.report, "%s answered the spell.", com[k].name);
}

void rituniquemonster(ritcast &c) {
  if (!sumrittype(c.raw)) return;
  const int32_t type = (int32_t)c.raw;
  // The type is fixed here, so one that is already present ends the ritual without another draw.
  if (mc(type, MC_ANYWHERE, -1, 1, 1) >= 1) {
    t2msg(c.report, "No one answered the spell.");
    return;
  }
  newunits(type, c.owner, 1, c.lnr, -1);
}

void rithostrises(ritcast &c) {
  const int32_t chaos = sumritscale(c.lnr, SC_TURMOIL), drain = sumritscale(c.lnr, SC_DRAIN);
  const int32_t misfortune = sumritscale(c.lnr, SC_MISFORTUNE);
  if (c.raw == 1) {
    popgang(0, 1201, 0, c.owner, c.lnr);
    // With a roll of 5, turmoil 2 and drain -1 the first squad gets 5 + 2 + 1 + 8 = 16. addsquad
    // is told neither owner nor province, so it has to follow the popgang of its leader before
    // another gang is made.
    const int32_t k = dn(8) + chaos - drain + 8;
    addsquad(1202, k);
    // The second squad fills up to 50 at most: after a first squad of 16 no more than 34 can join.
    addsquad(1203, std::min(50 - k, ndn(25, 2)));
    // Misfortune 2 leaves chances of (25 - 2) * 3 = 69 and 25 - 6 = 19 percent; the two rolls are
    // independent.
    const bool first = random(100) < (25 - misfortune) * 3;
    const bool second = random(100) < 25 - 3 * misfortune;
    if (first) popgang(0, 1200, 0, c.owner, c.lnr);
    if (second) popgang(0, 1200, 0, c.owner, c.lnr);
  } else if (c.raw == 2) {
    popgang(0, 1979, 0, c.owner, c.lnr);
    // Outside a waste the leader comes alone, without squads or further commanders.
    if (!(landgeo[c.lnr].terrain & TER_WASTE)) return;
    // Turmoil counts against this host, unlike the first one: a roll of 5 with turmoil 2 and drain
    // 0 gives 11.
    const int32_t k = dn(8) + 8 - chaos - drain;
    addsquad(1980, k);
    addsquad(1981, std::min(50 - k, ndn(25, 2)));
    if (random(100) < 85 - 3 * misfortune) popgang(0, 1978, 0, c.owner, c.lnr);
    if (random(100) < 15 - 2 * misfortune) popgang(0, 1978, 0, c.owner, c.lnr);
  }
}

void rittitangate(ritcast &c) {
  const int32_t type = 771 + random(7);
  int32_t u = -1;
  if (random(100) < 20) {
    const int32_t k = sumritcom(type, c.owner, c.lnr, 0);
    if (k >= 0) u = com[k].unr;
  } else {
    u = newunits(type, c.owner, 1, c.lnr, -1);
  }
  if (u < 0) return;
  if (random(100) < 50) unit[u].aff |= AFF_FEEBLEMINDED;
  if (random(100) >= 50) return;
  // At least one affliction once this point is reached, and each further one with a chance of one
  // half. Half of all titans get here, so a quarter suffer two or more.
  do {
    if (random(100) < 50)
      addafflict(u, 0);
    else
      addafflict2(u, 0);
  } while (random(100) < 50);
}

void ritfarband(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0) return;
  // Unless a case below names another leader, the band is led by one of its own type.
  int32_t troop = sumritcode(c), count = c.nreff, leader = troop;
  switch (troop) {
    case 284:
      leader = 633;
      if (!(landgeo[t].terrain & TER_FOREST)) count /= 2;
      break;
    case 303: leader = 304; break;
    case 517: leader = 1380; break;
    case 543: leader = 465; break;
    case 1953: leader = 1953; break;
    case -1: {
      int16_t *pool = land[t].corpses;
      // Corpses limit the band and are used up, the first pool before the second. With pools of 3
      // and 5 and a count of 6, the first falls to -3, the shortage moves over, and 0 and 2
      // remain.
      const int32_t n = std::max(0, std::min(count, pool[0] + pool[1]));
      pool[0] = (int16_t)(pool[0] - n);
      if (pool[0] < 0) {
        pool[1] = (int16_t)(pool[1] + pool[0]);
        pool[0] = 0;
      }
      count = n;
      troop = rndundead(c.owner, t, 10, 10, n);
      leader = rndundead(c.owner, t, 50, 90, 1);
      break;
    }
    case -2:
      troop = rndindepmnr(c.owner, 10);
      leader = rndindepmnr(c.owner, 50);
      break;
    case -4:
      troop = rndindepmnr2(c.owner, 10);
      leader = rndindepmnr2(c.owner, 50);
      break;
    default: break;
  }
  // Without a valid leader no band appears, which also stops the negative codes that have no case
  // above. A bad troop type only costs the troops.
  if (!sumrittype(leader)) return;
  if (!sumrittype(troop)) count = 0;
  popgang(troop, leader, count, c.owner, t);
}

void ritfarbeing(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0 || !sumrittype(c.raw)) return;
  // Troop type -1 with a count of 0 makes a commander without followers.
  const int32_t k = popgang(-1, (int32_t)c.raw, 0, c.owner, t);
  if (k >= 0 && com[k].unr >= 0 && getstealth(com[k].unr) >= 1) {
    com[k].host_order = 2;
    com[k]._a1 = -1;
  }
}

void ritfartempband(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0) return;
  // Resolved once, so the whole band shares one type, and with the caster's province, so land, sea
  // and cold are judged there and not at the target.
  const int32_t type = dosummon(c.owner, c.lnr, sumritcode(c), nullptr);
  // A bad code gives the empty row 0: no band of it.
  if (sumrittype(type)) poptempgang2(type, type, c.nreff, KDM_TEMPBANDS, t);
  dbgprintf("Farsummon24 %d %d %d %d\n", type, type, c.nreff, t);
}

void ritcrossbreed(ritcast &c) {
  const int32_t bonus = getitemfx(c.cnr, FX_CROSSBREEDER, 1);
  const int64_t n = std::min<int64_t>((int64_t)c.nreff + bonus, MAXUNITS);
  // The item bonus counts twice, as extra beasts and in the chance: bonus 3 and misfortune 1 give
  // 3 + 17 - 5 = 15.
  const int32_t chance = bonus + 17 - 5 * sumritscale(c.lnr, SC_MISFORTUNE);
  for (int64_t i = 0; i < n; i++)
    if (newunits(foulspawntype(chance), c.owner, 1, c.lnr, -1) < 0) return;
}

int32_t landanimaltype(uint32_t ter) {
  // Repeated entries act as weights; 1062 fills three of twelve places and comes a quarter of the
  // time.
  static const int16_t sea[12] = {1062, 1062, 1062, 1058, 1058, 1063, 1064, 1064, 816, 815, 815, 438};
  static const int16_t mountain[3] = {284, 517, 694};
  static const int16_t forest[6] = {549, 782, 694, 284, 1084, 2228};
  static const int16_t other[6] = {628, 782, 517, 284, 2227, 2228};
  // The order of the tests decides mixed terrain: swamp goes before sea, and sea before waste.
  if (ter & TER_SWAMP) return random(3) < 2 ? 782 : 403;
  if (ter & TER_SEA) return sea[random(12)];
  if (ter & TER_WASTE) {
    const int32_t r = random(3);
    return r == 0 ? ((ter & TER_MOUNTAIN) ? 517 : 782) : r == 1 ? 782 : 2227;
  }
  bool mount = ter & TER_MOUNTAIN, wood = ter & TER_FOREST;
  // Wooded mountains use one of the two lists, picked by an even roll.
  if (mount && wood) {
    if (random(100) < 50)
      wood = false;
    else
      mount = false;
  }
  if (mount) return mountain[random(3)];
  if (wood) return forest[random(6)];
  return other[random(6)];
}

void ritlandanimals(ritcast &c) {
  for (int32_t i = 0; i < c.nreff; i++)
    if (newunits(landanimaltype(landgeo[c.lnr].terrain), c.owner, 1, c.lnr, -1) < 0) return;
}

void ritrebirth(ritcast &c) {
  const int32_t len = std::min<int32_t>(gameinfo.hofsize, HOFLEN);
  if (len < 1) return;
  int32_t u = -1;
  // Takes the first match in the order of scorelist: a dead hero of the caster's who still has his
  // unit. Inanimate bodies are passed over, except for types 398, 742 and 743.
  for (int32_t i = 0; i < len && u < 0; i++) {
    const int32_t k = scorelist[i];
    if (k < 0 || k >= MAXCOMS) continue;
    const int32_t v = com[k].unr;
    if (v < 0 || v >= MAXUNITS || unit[v].owner != c.owner || unit[v].hp > 0 || com[k].heroab < 1) continue;
    const int32_t m = unit[v].mnr;
    if (m == 398 || m == 742 || m == 743 || !(mondata[m].flags & MF_INANIMATE)) u = v;
  }
  if (u < 0) return;
  // Refers to the row of the old type, so size and flight still describe the former body. Size 4
  // and up gives 742, smaller fliers 743, and the rest take the ritual's own type.
  const monrow &old = mondata[unit[u].mnr];
  int64_t type = c.raw;
  if (old.size < 4 && (old.flags & MF_FLYING)) type = 743;
  if (old.size >= 4) type = 742;
  if (!sumrittype(type)) return;
  setunitmnr(u, (int32_t)type);
  setunithp(u, mondata[type].hp);
  setunitlnr(u, c.lnr);
  unit[u].fatigue = 0;
  const int32_t owner = unit[u].owner;
  // The prophet mark survives only if the kingdom still names this commander as its prophet.
  if ((unit[u].ben & BEN_PROPHET) && (owner < 0 || kingdom[owner].prophet != unit[u].cnr)) unit[u].ben &= ~BEN_PROPHET;
  // Needs the new province set above, since that becomes the home in place of -2.
  if (unit[u].home == -2) unit[u].home = unit[u].lnr;
}

void ritmakecaptain(ritcast &c) {
  // For this ritual _a3 holds a unit number, not a province, hence the checks against the unit
  // table.
  const int32_t u = com[c.cnr]._a3;
  if (u < 0 || u > highestunit || u >= MAXUNITS) return;
  if (unit[u].hp <= 0 || unit[u].owner != c.owner) return;
  const uint64_t spec = spelldata[c.spell].spec;
  if (susceptibility(u, 2, (uint32_t)spec, (uint32_t)(spec >> 32)) < 1) return;
  Commanderize(u);
}

void ritconversion(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0) return;
  landrec &l = land[t];
  if (l.population < 1) {
    t2msg(c.report, "There were no people left in %s to assimilate.", l.name);
    return;
  }
  // Five points use up one unit of population, which stands for ten people. The cap at five times
  // the population keeps it from falling below zero.
  const int32_t dmg = std::clamp(c.dmg, 0, 5 * l.population);
  const int32_t n = dmg / 5;
  l.population = (int16_t)(l.population - n);
  const int32_t astral = getpath(c.cnr, P_ASTRAL);
  const int32_t k = std::min(30, astral + 3 * getitemfx(c.cnr, FX_SUMPEN, 1));
  const int32_t r = random(6);
  // k is at most 30 and the divisor at least 30, so converts never exceed dmg and mad cannot be
  // negative. With dmg 100, k 11 and r 0, 36 convert, 64 go mad and, of the 200 people taken, 100
  // die.
  const int32_t converted = dmg * k / (r + 30);
  const int32_t mad = dmg - converted;
  const bool sea = landgeo[t].terrain & TER_SEA;
  const int32_t madtype = sea ? 1007 : 962, convtype = sea ? 1008 : 217, leader = sea ? 1009 : 963;
  popgang(madtype, -1, mad, c.owner, t);
  popgang(convtype, -1, converted, c.owner, t);
  popgang(-1, leader, 0, c.owner, t);
  // Penetration counts once here, not three times as above. A sum of 7 succeeds on rolls 0 and 1,
  // or 20 percent; from 15 up a second leader is certain.
  if (random(10) + 5 < astral + getitemfx(c.cnr, FX_SUMPEN, 1)) popgang(-1, leader, 0, c.owner, t);
  t2msg(c.report, "%d people were successfully converted, %d died and %d were left as raving madmen.", converted,
        10 * n - dmg - converted, mad);
}
