/*
 * Carries out rituals that strike at a province from afar: arrows, storms, plague, a shattered
 * fort, commanders dragged away, mental attacks and the end of the allseeing enchantment. Apart
 * from that last one, a ritual first settles its target province through rittarget or srfartarget
 * and stops when the result is not above 0. It then picks victims, rolls for resistance and
 * applies the effect through hitunit, damage, addunitfx or movetoland. The outcome goes two ways:
 * text is added to c.report for the caster, and new messages tell the victim's owner. Death is
 * found by reading the unit's hit points again after the blow, so that check has to follow the
 * hit.
 */
#include "magic/strikerituals.h"

#include <algorithm>

#include "battle/damage.h"
#include "battle/pickers.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/enchantments.h"
#include "game/findpath.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_size.h"
#include "game/rules_unitstats.h"
#include "game/unitfx.h"
#include "gamedata/forts.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "host/armytidy.h"
#include "host/horrors.h"
#include "host/planes.h"
#include "magic/domes.h"
#include "magic/hitunit.h"
#include "magic/spells.h"
#include "turn/infolevel.h"

namespace {

// FLIGHTSTEPS allows flightland one step for each possible province, which is enough for a path
// that enters no province twice.
enum { KDM_PATHFINDER = 25, FLIGHTSTEPS = MAXLANDS };
constexpr uint64_t ST_MISSILEPROT = 0x8;  // status: arrows glance off

// The spell's 64-bit spec is split into a low and a high word, because hitunit takes them as two
// separate arguments.
uint32_t srspec(const ritcast &c) { return (uint32_t)spelldata[c.spell].spec; }
uint32_t srspechi(const ritcast &c) { return (uint32_t)(spelldata[c.spell].spec >> 32); }

const char *srname(int32_t cnr) { return com[cnr].name; }
int32_t srowner(int32_t cnr) { return unit[com[cnr].unr].owner; }

// A commander report to the victim's owner about him.
int32_t srcommsg(int32_t cnr) { return newmsg(-1, srowner(cnr), MSG_COMMANDER, cnr); }
// A province report to a kingdom about the target.
int32_t srlandmsg(int32_t kdm, int32_t lnr) { return newmsg(-1, kdm, MSG_PROVINCE, lnr); }

// The storms of the global enchantment blow a spell off course.
bool srstormblown(const ritcast &c, int32_t chance) {
  // The enchantment is looked up first, so no random number is used while no storms rage. The
  // chance is in percent: 25 loses the spell on a roll below 25.
  if (findench(ENCH_STORMS, -1, -1) < 0 || random(100) >= chance) return false;
  t2msg(c.report, "Mighty storms blew the %s off target. The spell struck an empty location.",
        spelldata[c.spell].name);
  return true;
}

// A number outside the unit table counts as dead. The range tests stand before the read of hp, so
// a bad number never indexes the table.
bool srdead(int32_t unr) { return unr < 0 || unr >= MAXUNITS || unit[unr].hp <= 0; }

// A hit of the ritual's damage on a unit of the army; true when it died.
bool srstrike(const ritcast &c, int32_t u, int32_t dmg) {
  // The result is taken from the unit's hit points afterwards, so a unit that was already dead
  // before the call would also be reported as killed. Callers that walk the army skip such units
  // first.
  hitunit(c.unr, u, dmg, EF_DAMAGE, srspec(c), srspechi(c), 1, c.path, 0);
  return srdead(u);
}

// The two counts of a strike on an army, told the victim kingdom.
void srarmyreport(int32_t kdm, int32_t lnr, const char *what, int32_t hit, int32_t killed) {
  // The wording depends only on whether anyone died. A count of no hits has no text of its own, so
  // the caller must leave out the report in that case.
  if (killed > 0)
    t2msg(srlandmsg(kdm, lnr),
          "A report from %s\n\nSuddenly %s appeared out of nowhere and struck the army located here. %d units were hit "
          "and of these %d units were killed.",
          land[lnr].name, what, hit, killed);
  else
    t2msg(srlandmsg(kdm, lnr),
          "A report from %s\n\nSuddenly %s appeared out of nowhere and struck the army located here. %d units were hit "
          "but no one was killed.",
          land[lnr].name, what, hit);
}

// How many strikes an army of n units takes, and their chance.
int32_t srstrikes(const ritcast &c, int32_t n) { return std::max(0, std::min(c.nreff, n)); }

// The silver cord and the whirlwind check their target themselves: on the
// map, not the caster's own province, and past the domes.
int32_t srfartarget(const ritcast &c) {
  // The domes are asked last, so a target off the map or the caster's own province never reaches
  // passdome. A return of 0 tells the ritual to stop.
  const int32_t t = com[c.cnr]._a3;
  if (t < 1 || t > landcount || t == c.lnr) return 0;
  return passdome(c.cnr, t, c.report, c.spell) ? t : 0;
}

}  // namespace

// Each of the c.nreff arrows is resolved by itself: it draws its own target, and a miss ends that
// arrow alone through continue. Nothing here remembers earlier targets, so several arrows may go
// for the same commander.
void ritarrows(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0) return;
  for (int32_t i = 0; i < c.nreff; i++) {
    if (i > 0) t2msg(c.report, "\n");
    const int32_t v = randenmcom(t, c.owner, 0);
    // The storms are rolled for each arrow, at 75 in 100, where the other storm-prone rituals here
    // roll once for the whole spell. Some arrows of one casting can therefore be lost while others
    // fly on.
    if (findench(ENCH_STORMS, -1, -1) >= 0 && random(100) < 75) {
      t2msg(c.report, "Mighty storms blew the arrow off course and it was not able to find any target.");
      continue;
    }
    if (v < 0) {
      t2msg(c.report, "The enchanted arrow did not find any suitable target and plummeted uselessly to the ground.");
      continue;
    }
    t2msg(c.report, "The enchanted arrow found a suitable target and headed for the enemy's heart.");
    const int32_t vu = com[v].unr;
    const char *name = srname(v);
    // Missile protection turns the arrow aside on 90 rolls in 100; otherwise the arrow strikes as
    // if there were none.
    if ((unit[vu].ben & ST_MISSILEPROT) && random(100) < 90) {
      t2msg(srcommsg(v),
            "Suddenly an arrow appeared out of the sky and headed straight for %s's heart. But %s's magical missile "
            "protection knocked the arrow from its course and %s got away without a scratch.",
            name, name, heshe(vu));
      continue;
    }
    // Owner and hit points are kept from before the blow: the owner addresses the death message,
    // and the old hit points tell a wound from a hit that did nothing.
    const int32_t owner = unit[vu].owner, before = unit[vu].hp;
    // The attacker is given as -1, not as the caster's unit as in the other hitunit calls here.
    hitunit(-1, vu, c.dmg, EF_DAMAGE, srspec(c), srspechi(c), 1, P_AIR, 2);
    // A death is filed as a province message, while both ways of surviving are filed under the
    // commander himself.
    if (srdead(vu)) {
      t2msg(srlandmsg(owner, t),
            "Suddenly an arrow appeared out of the sky and struck %s the %s straight in the heart. %s died instantly.",
            name, mondata[unit[vu].mnr].name, HeShe(vu));
    } else if (unit[vu].hp >= before) {
      t2msg(srcommsg(v),
            "Suddenly an arrow appeared out of the sky and headed straight for %s's heart. But for some reason %s "
            "managed to escape %s deadly fate and got away with only a scratch.",
            name, name, hishers(vu));
    } else {
      t2msg(srcommsg(v),
            "Suddenly an arrow appeared out of the sky and struck %s straight in the heart. %s survived the incident "
            "but got wounded.",
            name, name);
    }
  }
}

// Every living unit of the victim kingdom in the province has an even chance of being struck, so
// the toll grows with the army and not with c.nreff.
void ritstorm(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0 || srstormblown(c, 25)) return;
  const int32_t vk = ritvictim(c.owner, t);
  int32_t dmg = c.dmg;
  const char *what = "a storm of fireballs";
  if (srspec(c) & 0x200) {
    // The cold scale shifts the damage by 2 a step: a scale of 3 adds 6, and a negative scale
    // takes damage away.
    dmg += 2 * getlandscale(t, SC_COLD);
    what = "an enormous blizzard";
  }
  int32_t hit = 0, killed = 0;
  for (int32_t u = firstlandunit(t); u >= 0; u = nextlandunit(t, u)) {
    if (unit[u].hp <= 0 || unit[u].lnr != t || unit[u].owner != vk) continue;
    if (random(100) >= 50) continue;
    hit++;
    if (srstrike(c, u, dmg)) killed++;
  }
  const char *spell = spelldata[c.spell].name;
  // With no one hit only the caster gets a message; the victim kingdom hears nothing.
  if (hit == 0) {
    t2msg(c.report, "The was no suitable target for the %s. The spell struck an empty location.", spell);
    return;
  }
  t2msg(srlandmsg(vk, t),
        "A report from %s\n\nSuddenly %s appeared out of nowhere and struck the army located here. %d units were hit "
        "and of these %d units were killed.",
        land[t].name, what, hit, killed);
  t2msg(c.report, "The %s hit an army in %s. %d units were killed.", spell, land[t].name, killed);
}

// Unlike the storm, this makes a limited number of strikes at units drawn at random. A unit may be
// drawn more than once, so hit counts the strikes that landed, not different units.
void ritbolts(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0 || srstormblown(c, 25)) return;
  const int32_t vk = ritvictim(c.owner, t);
  const int32_t army = countunits(t, vk), strikes = srstrikes(c, army);
  // Fewer strikes than units raise the chance of each: 30 units and 20 strikes give 750 / 20 = 37,
  // and 40 units with 10 strikes give 100. The inner max keeps an empty army or a strike count of
  // 0 from dividing by zero.
  const int32_t chance = std::max(20, 25 * army / std::max(1, strikes));
  int32_t hit = 0, killed = 0;
  for (int32_t i = 0; i < strikes; i++) {
    const int32_t u = randomunit(t, vk, -1);
    if (u < 0 || random(100) >= chance) continue;
    hit++;
    if (srstrike(c, u, c.dmg)) killed++;
  }
  if (killed > 0 || hit > 0) srarmyreport(vk, t, "a small number of flame bolts", hit, killed);
  const char *spell = spelldata[c.spell].name;
  // What the caster may know is tested before the result. Without this bit he gets the same vague
  // text whether units died or nobody was hit.
  if (!(infolevel(t, c.owner, 0) & 0x4))
    t2msg(c.report,
          "The spell struck the intended target properly, but there is currently no way of knowing what damage it "
          "caused.");
  else if (killed > 0)
    t2msg(c.report, "The %s hit an army in %s. %d units were hit and of these %d were killed.", spell, land[t].name,
          hit, killed);
  else if (hit > 0)
    t2msg(c.report, "The %s hit an army in %s. %d units were hit but no one was killed.", spell, land[t].name, hit);
  else
    t2msg(c.report, "No one was hit by the spell.");
}

// Strikes are drawn as in ritbolts, but a drawn unit must also lack forest survival and fail a
// morale roll before it is harmed. Units that get out of it this way are not counted as lured.
void ritlure(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0) return;
  if (!(landgeo[t].terrain & TER_FOREST)) {
    t2msg(c.report, "The spell wasn't targeted at a forest and had no effect.");
    return;
  }
  const int32_t vk = ritvictim(c.owner, t);
  const int32_t army = countunits(t, vk), strikes = srstrikes(c, army);
  // There are never more strikes than units, so the quotient is at least 100 whenever a strike is
  // made: 20 units and 8 strikes give 250. What spares a unit is thus the survival flag or its
  // morale.
  const int32_t chance = std::max(30, 100 * army / std::max(1, strikes));
  int32_t lured = 0, lost = 0;
  for (int32_t i = 0; i < strikes; i++) {
    const int32_t u = randomunit(t, vk, -1);
    if (u < 0 || random(100) >= chance) continue;
    if (mondata[unit[u].mnr].flags & MF_FORESTSURVIVAL) continue;
    const int32_t resist = getmaxmorale(u) + ndrn(6, 2);
    // Ties go to the unit. With a morale of 12 its roll must beat the spell's by at least 4, since
    // 12 + 4 reaches 16; with 16 an equal roll is enough.
    if (resist >= ndrn(6, 2) + 16) continue;
    lured++;
    if (srstrike(c, u, c.dmg)) lost++;
  }
  if (lured == 0) {
    t2msg(c.report, "No one was hit by the spell.");
    return;
  }
  const char *where = land[t].name;
  if (lost == 0)
    t2msg(srlandmsg(vk, t),
          "A report from %s\n\nParts of our army were lured into the wild forest. %d units went into the forest but "
          "they were returned safely.",
          where, lured);
  else if (lost == lured)
    t2msg(srlandmsg(vk, t),
          "A report from %s\n\nParts of our army were lured in the wild forest and never seen again. %d units went "
          "into the forest and no one has returned.",
          where, lured);
  else
    t2msg(srlandmsg(vk, t),
          "A report from %s\n\nParts of our army were lured in the wild forest and never seen again. %d units went "
          "into the forest and of these %d units were never seen again.",
          where, lured, lost);
  t2msg(c.report, "The %s hit an army in %s. %d units were lured into the forest and they will never be seen again.",
        spelldata[c.spell].name, where, lured);
}

// Spreads an affliction through the units of the province's owner, each with an even chance. The
// victim is land[t].owner here, not the answer of ritvictim.
void ritplague(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0) return;
  // The raw effect value is a set of affliction bits. Units that already bear one of them are
  // passed over below, so a bit found after the hit must have come from this spell.
  const uint64_t mask = (uint64_t)c.raw;
  const int32_t vk = land[t].owner;
  int32_t hit = 0, diseased = 0;
  for (int32_t u = firstlandunit(t); u >= 0; u = nextlandunit(t, u)) {
    if (unit[u].hp <= 0 || unit[u].lnr != t || unit[u].owner != vk || (unit[u].aff & mask)) continue;
    if (random(100) >= 50) continue;
    hitunit(c.unr, u, (int64_t)mask, EF_AFFLICT, srspec(c), srspechi(c), c.power, c.path, 0);
    hit++;
    // A hit need not afflict, so the unit's afflictions are read again and the two counts may
    // differ.
    if (unit[u].aff & mask) diseased++;
  }
  const char *spell = spelldata[c.spell].name;
  if (hit == 0) {
    t2msg(c.report, "The was no suitable target for the %s. The spell hit an empty location.", spell);
    return;
  }
  if (landgeo[t].terrain & TER_SEA)
    t2msg(srlandmsg(vk, t),
          "A report from %s\n\nSuddenly a great wasting whirlpool of disease appeared out of nowhere and struck the "
          "army located here. %d units were hit and of these %d units are now diseased and will die shortly.",
          land[t].name, hit, diseased);
  else
    t2msg(srlandmsg(vk, t),
          "A report from %s\n\nSuddenly a great wasting cloud of disease appeared out of nowhere and struck the army "
          "located here. %d units were hit and of these %d units are now diseased and will die shortly.",
          land[t].name, hit, diseased);
  t2msg(c.report, "The %s hit an army in %s. %d units were diseased.", spell, land[t].name, diseased);
}

void ritshatter(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0) return;
  landrec &l = land[t];
  // Fort numbers outside 1 to FORTROWS - 1 end the ritual before fortdata is indexed.
  if (l.fort <= 0 || l.fort >= FORTROWS) {
    t2msg(c.report, "The spell did not find a suitable target fortification and was ineffectual.");
    return;
  }
  // A negative defence in the table is taken as 0, because clamp needs an upper bound that is not
  // below its lower one.
  const int64_t most = std::max<int16_t>(0, fortdata[l.fort].defence);
  // The damage is added, so a negative c.dmg is what wears the fort down: 100 left and -150 gives
  // 0, not -50. The sum is made in 64 bits and clamped before it is narrowed to the 16-bit field.
  l.defleft = (int16_t)std::clamp<int64_t>((int64_t)l.defleft + c.dmg, 0, most);
  // The shards strike the units of the fort's owner, who need not be the owner of the province.
  const int32_t holder = l.fortowner;
  int32_t hit = 0, killed = 0;
  for (int32_t u = firstlandunit(t); u >= 0; u = nextlandunit(t, u)) {
    if (unit[u].hp <= 0 || unit[u].lnr != t || unit[u].owner != holder) continue;
    if (random(100) >= 50) continue;
    // The shards do a fixed 3 damage with flag words of their own; the spell's damage and spec
    // play no part.
    hitunit(c.unr, u, 3, EF_DAMAGE, 0x100040, 0, 1, P_EARTH, 0);
    hit++;
    if (srdead(u)) killed++;
  }
  t2msg(srlandmsg(holder, t),
        "Suddenly the fortress in %s started to shatter and sharp shards of stone flew all over the place. Both the "
        "castle and its inhabitants have been damaged. %d of our units were killed and %d were wounded.",
        l.name, killed, hit - killed);
  if (l.defleft == 0)
    t2msg(c.report, "The fortification in this province was temporarily breached by the spell.");
  else
    t2msg(c.report, "The fortification was heavily damaged but the gate still holds.");
}

void rithorrorseed(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0) return;
  int32_t v = -1;
  // Up to 50 draws look for a unit with a morale below 50. A draw that finds nobody ends the
  // search at once, while 50 unsuitable ones in a row count as no target, even if a suitable unit
  // stands there.
  for (int32_t i = 0; i < 50; i++) {
    const int32_t u = randenmunit(t, c.owner);
    if (u < 0) break;
    if (getmaxmorale(u) < 50) {
      v = u;
      break;
    }
  }
  if (v < 0) {
    t2msg(c.report, "No suitable enemy unit was found in the targeted province.");
    return;
  }
  // A true result means the spell won the contest, and only then is the seed planted.
  if (ritmrcontest(c, v, 15, 0)) {
    addunitfx(v, FX_HSEED, 2, 0);
    t2msg(c.report, "The horror seed was planted in an unsuspecting enemy unit.");
  } else {
    t2msg(c.report, "The enemy unit resisted the spell.");
  }
}

// Three rolls decide the outcome in turn: magic resistance, the blow of the cord, then a contest
// of strength over who is pulled to whom. The loser changes province, so the caster himself can
// end up in the target's land.
void ritsilvercord(ritcast &c) {
  const int32_t t = srfartarget(c);
  if (t <= 0) return;
  const int32_t v = randcom(t, -1, 0);
  if (v < 0) {
    t2msg(c.report, "No suitable target was found.");
    return;
  }
  const int32_t vu = com[v].unr;
  const char *name = srname(v);
  // The spell's side is drawn first here.
  const int32_t side = ndrn(6, 2) + c.power + 11;
  // A tie goes to the spell. With c.power 4 its base is 15, so a target with a resistance of 15
  // must roll higher than the spell does.
  if (side < getmr(vu) + ndrn(6, 2)) {
    t2msg(srcommsg(v), "Suddenly %s felt someone trying to magically attack him, but %s resisted the attempt.", name,
          heshe(vu));
    t2msg(c.report, "The target managed to resist the magic attack.");
    return;
  }
  // Both totals are drawn before the cord strikes, so the wound it deals cannot weigh on the
  // contest.
  const int32_t mine = getpath(c.cnr, P_ASTRAL) + getstr(c.unr) + ndrn(6, 2);
  const int32_t theirs = getpath(v, P_ASTRAL) + getstr(vu) + ndrn(6, 2);
  // The message is opened before the blow, while the victim is still alive; if he dies, fixmsgref
  // is run on it.
  const int32_t report = srcommsg(v);
  hitunit(c.unr, vu, 5, EF_DAMAGE, 0x80, 0, 1, P_ASTRAL, 0);
  if (srdead(vu)) {
    t2msg(report, "Suddenly a silver cord appeared out of nothing and flew straight into %s who died instantly.", name);
    fixmsgref(report);
  } else if (theirs > mine) {
    t2msg(report,
          "Suddenly a silver cord appeared out of nothing and flew straight into %s and tried to yank %s away. But %s "
          "was stronger and managed to yank his unknown attacker through the void instead.",
          name, himher(vu), name);
    t2msg(c.report, "The target was stronger than anticipated and yanked %s through the void instead.", srname(c.cnr));
    // The caster is the one who travels here, so his own order is cleared; in the other branch it
    // is the target's.
    movetoland(c.cnr, c.lnr, t, 0);
    com[c.cnr].host_order = 0;
  } else {
    t2msg(report,
          "Suddenly a silver cord appeared out of nothing and flew straight into %s and yanked %s away into the void "
          "and then out somewhere far away.",
          name, himher(vu));
    t2msg(c.report, "The target was successfully yanked through the void.");
    movetoland(v, t, c.lnr, 0);
    com[v].host_order = 0;
  }
}

int32_t flightland(int32_t start, int32_t home, int32_t stop, int32_t flags) {
  if (start < 1 || home < 1) return start;
  int32_t at = start;
  // A path always closes in on home; the bound only guards a broken map.
  for (int32_t step = 0; step < FLIGHTSTEPS; step++) {
    // The roll comes before the step, so start can be the answer. ritwhirlwind reads that as the
    // wind losing its grip on the spot.
    if (random(100) < stop) return at;
    int32_t ok = 0;
    // The low eight bits of the flags are all set whatever the caller passed: 0x10300 becomes
    // 0x103ff.
    const int32_t next = findpath(KDM_PATHFINDER, at, home, (flags & ~0xff) | 0xff, &ok, nullptr);
    // Without a next province the result is start, even when some steps have already been made.
    if (next < 1) return start;
    if (next == home) return home;
    at = next;
  }
  return start;
}

// Tries to carry a commander from the target province to the caster's. Being ethereal, a size of 6
// or more, or an earth path of 4 or more stops it, checked in that order, and only the victim's
// owner is told.
void ritwhirlwind(ritcast &c) {
  const int32_t t = srfartarget(c);
  if (t <= 0) return;
  const int32_t v = randcom(t, -1, 0);
  if (v < 0) return;
  const int32_t vu = com[v].unr;
  const char *name = srname(v);
  const int32_t size = getsize(vu);
  if (isethereal(vu)) {
    t2msg(srcommsg(v),
          "Suddenly a whirlwind appeared out of the sky and tried to snatch %s away. But the whirlwind could not get "
          "any hold on the ethereal commander.",
          name);
    return;
  }
  if (size >= 6) {
    t2msg(srcommsg(v),
          "Suddenly a whirlwind appeared out of the sky and tried to snatch %s away. But the shear weight of %s "
          "stopped the whirlwind from lifting %s away.",
          name, name, himher(vu));
    return;
  }
  if (getpath(v, P_EARTH) >= 4) {
    t2msg(srcommsg(v),
          "Suddenly a whirlwind appeared out of the sky and tried to snatch %s away. But %s's connection to earth "
          "below made it impossible for the whirlwind to lift %s away.",
          name, name, himher(vu));
    return;
  }
  const int32_t air = getpath(v, P_AIR);
  // The chance of being dropped in each province grows with size, from 5 up to 50 at size 5;
  // larger commanders were turned away above.
  int32_t stop = size == 3 ? 10 : size == 4 ? 25 : size == 5 ? 50 : 5;
  // Air magic hinders the wind only for a commander of another kingdom: size 4 with air 2 gives 25
  // + 20 = 45. One of the caster's own gets no such addition.
  if (unit[vu].owner != c.owner) stop += 10 * air;
  const int32_t to = flightland(t, c.lnr, stop, 0x10300);
  // Each air level takes 5 off the fall: none gives 25, level 3 gives 10. From level 5 the value
  // is 0 or less, which the tests below treat as no damage, as they do for flyers.
  const int32_t fall = canfly(vu) ? 0 : (5 - air) * 5;
  // Made before the move, so that the report is filed under the province he was taken from.
  const int32_t report = srlandmsg(unit[vu].owner, t);
  if (to == c.lnr) {
    t2msg(report,
          "Suddenly a whirlwind appeared out of the sky and snatched %s away. The commander and anyone who were "
          "standing too close to %s was transported safely to %s (%d).",
          name, himher(vu), land[to].name, to);
    movetoland(v, t, to, 1);
    com[v].host_order = 0;
  } else if (to == t) {
    t2msg(report,
          "Suddenly a whirlwind appeared out of the sky and snatched away %s and anyone standing too close. But about "
          "a hundred feet up the wind lost its grip and %s fell to the ground.",
          name, name);
    // A drop at the starting place does half damage, rounded down: a fall of 5 gives 2.
    if (fall >= 1) hitunit(c.unr, vu, fall / 2, EF_DAMAGE, 0x80, 0, 1, P_EARTH, 0);
  } else {
    t2msg(report,
          "Suddenly a whirlwind appeared out of the sky and snatched %s away. The commander and anyone who were "
          "standing too close to %s was flown to %s (%d). There the wind suddenly lost its grip and %s plummeted "
          "back to earth.",
          name, himher(vu), land[to].name, to, name);
    movetoland(v, t, to, 1);
    com[v].host_order = 0;
    // The fall is applied after the move, so the commander takes the damage in the province where
    // he landed.
    if (fall >= 1) hitunit(c.unr, vu, fall, EF_DAMAGE, 0x80, 0, 1, P_EARTH, 0);
  }
}

void ritmindhunt(ritcast &c) {
  dbgprintf2("  mindhunt start\n");
  const int32_t t = rittarget(c);
  // With no valid province v stays -1, and the shared exit below handles that case together with
  // an empty province.
  const int32_t v = t > 0 ? randenmcom(t, c.owner, 1) : -1;
  if (t > 0 && v < 0) t2msg(c.report, "No enemy commander was found in the targeted province.");
  // astralcord is asked only once a victim has been found, and a true answer ends the hunt.
  if (v < 0 || astralcord(c.cnr, t, c.report)) {
    dbgprintf2("  mindhunt end\n");
    return;
  }
  const int32_t vu = com[v].unr;
  const char *name = srname(v);
  // The attack depends on spells looked up for the caster's kingdom. Soul Slay is preferred when
  // both are there, and the resistance contest is not rolled unless one of them is.
  const bool soulslay = hasspellname(c.owner, "Soul Slay");
  if (!soulslay && !hasspellname(c.owner, "Mind Burn")) {
    t2msg(c.report, "An enemy commander was found, but %s has no mental attack spell.", srname(c.cnr));
  } else if (ismor50(vu)) {
    t2msg(c.report, "An enemy commander was mentally attacked, but there was no effect at all.");
  } else if (!ritmrcontest(c, vu, 11, 1)) {
    t2msg(srcommsg(v), "%s was mentally attacked by an enemy mage, but %s managed to resist the attack.", name, name);
    t2msg(c.report, "An enemy commander called %s was mentally attacked, but %s managed to resist the spell.", name,
          name);
  } else {
    const int32_t report = srcommsg(v);
    t2msg(report, "%s the %s was mentally attacked by an enemy mage.", name, mondata[unit[vu].mnr].name);
    t2msg(c.report, "The mental attack on %s was successful.", name);
    // Soul Slay does a flat 999; Mind Burn does the caster's astral level plus 10, so 15 at level
    // 5.
    const int32_t dmg = soulslay ? 999 : getpath(c.cnr, P_ASTRAL) + 10;
    if (damage(vu, dmg, SP_MIND, 0, 1)) {
      t2msg(report, "\n\n%s was killed by the attack.", name);
      t2msg(c.report, "\n\n%s was killed by the attack.", name);
      // newmsg can yield a number below 0, which must not index msg. On a death the message is
      // turned from a commander report into a general one.
      if (report >= 0) msg[report].kind = MSG_GENERAL;
    } else {
      t2msg(report, "\n\n%s survived the attack.", name);
      t2msg(c.report, "\n\n%s survived the attack.", name);
    }
    fixmsgref(report);
  }
  dbgprintf2("  mindhunt end\n");
}

// Needs no target province: it looks up the allseeing enchantment wherever it was cast and does
// nothing when there is none.
void ritblindeyes(ritcast &c) {
  const int32_t e = findench(ENCH_ALLSEEING, -1, -1);
  if (e < 0) return;
  enchrec &r = ench[e];
  // A stored caster number may lie beyond the unit table.
  const int32_t cu = r.caster >= 0 && r.caster < MAXUNITS ? r.caster : -1;
  const int32_t k = cu >= 0 ? u2c(cu) : -1;
  // Only a caster who can still be found as a commander is blinded and named in messages. The
  // enchantment ends below in either case.
  if (k >= 0) {
    unit[cu].aff |= AFF_BLIND;
    t2msg(newmsg(-1, r.eowner, MSG_GENERAL, 0),
          "Suddenly blood burst from the eyes of %s. The allseeing eyes are now lost.", srname(k));
    t2msg(c.report, "Blood burst from the eyes of %s. The allseeing eyes are now gone.", srname(k));
  }
  // The record is cleared last, because the message above is still addressed to r.eowner.
  r.kind = 0;
  r.eowner = -1;
}
