/*
 * Resolves a ritual and the spells chained behind it. castlabspell walks the chain; for each spell
 * ritcastone fills a ritcast with the caster's place, level, gems and strength, and ritdispatch
 * hands it to the function for its effect. One report number is carried along the chain, so
 * follow-up spells write into the message of the first. The functions at the end are shared
 * helpers for effects: they check targets, name the victim kingdom and settle resistance contests.
 */
#include "magic/rituals.h"

#include <algorithm>
#include <bitset>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/items_fx.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_paths.h"
#include "game/rules_unitstats.h"
#include "gamedata/spells.h"
#include "magic/battlerituals.h"
#include "magic/domes.h"
#include "magic/enchrituals.h"
#include "magic/levelvalue.h"
#include "magic/ritualchecks.h"
#include "magic/spells.h"
#include "magic/strikerituals.h"
#include "magic/summonrituals.h"
#include "magic/travelrituals.h"
#include "magic/wealthrituals.h"
#include "magic/wishes.h"

namespace {

enum { RIT_PEN = 161 };  // item ability: penetration of magic resistance

// Values of 1000 or more grow with level: 3005 at level 4 gives 5 + 3 x 4 = 17. The 64-bit result
// is clamped, so that a huge value cannot wrap round to the opposite sign.
int32_t ritperlevel(int64_t v, int32_t level) {
  return (int32_t)std::clamp<int64_t>(levelvalue(v, level), INT32_MIN, INT32_MAX);
}

// Effects that take the commander's _a3 as a province without a target
// check: an order from a file may hold any number there.
int32_t ritrawtarget(int32_t effect) { return effect == 48 || effect == 63 || effect == 75 || effect == 115; }

// One spell of a resolution; RIT_ENDRESOLUTION stops the chain.
int32_t ritdispatch(ritcast &c, int32_t effect) {
  // Every effect past the enchantments reads or fills the caster's province.
  const bool enchantment = effect == 30 || (effect >= 81 && effect <= 87);
  // Enchantments are let through even when the caster is off the map. For the others this check
  // keeps c.lnr usable as an index.
  if (!enchantment && (c.lnr < 1 || c.lnr >= MAXLANDS)) {
    dbgprintf("  the caster stands in no province (%d)\n", c.lnr);
    return RIT_GOON;
  }
  switch (effect) {
    // Enchantments.
    case 81: ritglobalench(c); break;
    case 82: case 83: case 84: case 85: case 86: case 87: ritlandench(c, effect); break;
    case 30: ritdispel(c); break;
    // Summoning.
    case 1: ritsummonunits(c); break;
    case 21: ritsummoncom(c); break;
    case 89: case 114: rituniquebeing(c, effect); break;
    case 93: rituniquemonster(c); break;
    case 100: rithostrises(c); break;
    case 76: rittitangate(c); break;
    case 37: ritfarband(c); break;
    case 119: ritfarbeing(c); break;
    case 38: ritfartempband(c); break;
    case 35: ritcrossbreed(c); break;
    case 68: ritlandanimals(c); break;
    case 26: ritrebirth(c); break;
    case 39: ritmakecaptain(c); break;
    case 92: ritconversion(c); break;
    // Remote battles.
    case 50: ritbehemoth(c); break;
    case 62: ritmanifest(c); break;
    case 98: ritsnatchers(c); break;
    case 110: ritdreamplane(c); break;
    case 52: ritnightmare(c); break;
    case 53: ritvengeance(c); break;
    // Remote strikes.
    case 40: ritarrows(c); break;
    case 41: ritstorm(c); break;
    case 91: ritbolts(c); break;
    case 94: ritlure(c); break;
    case 64: ritplague(c); break;
    case 70: ritshatter(c); break;
    case 102: rithorrorseed(c); break;
    case 113: ritsilvercord(c); break;
    case 49: ritwhirlwind(c); break;
    case 57: ritmindhunt(c); break;
    case 22: ritblindeyes(c); break;
    // Travel, the caster's body, wealth and knowledge.
    case 19: case 95: rittravelalone(c); break;
    case 77: case 78: case 80: rittravelarmy(c); break;
    case 79: rittravelforest(c); break;
    case 90: rittraveldeath(c); break;
    // The only effects whose own result is passed on, and so the only ones that can end the chain
    // here. An unknown effect does nothing and lets the chain go on.
    case 23: case 101: case 111: return ritbodymark(c, effect);
    case 112: ritcasterdeath(c); break;
    case 44: rittransform(c); break;
    case 118: ritfeast(c); break;
    case 117: ritalchemy(c); break;
    case 75: ritravens(c); break;
    case 48: ritsitesearch(c); break;
    case 63: ritfortress(c); break;
    case 115: ritspynation(c); break;
    case 42: ritcallevent(c); break;
    case 25: fulfilwish(c.cnr, c.report); break;
    default: break;
  }
  return RIT_GOON;
}

// One spell; its report is given in or made here for the first spell. The
// spell to cast next, 0 when the chain ends.
int32_t ritcastone(int32_t cnr, int32_t spell, int32_t gems, int32_t first, int32_t *report) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "castlabspell: bad cnr");
  if (spell < 0 || spell >= MAXSPELLS) failf("castlabspell: bad spellnr (%s, %d)", comnamestr(cnr), spell);
  const spellrow &s = spelldata[spell];
  dbgprintf("Labspell: %s casts %s\n", comnamestr(cnr), s.name);
  ritcast c{};
  c.cnr = cnr;
  c.unr = com[cnr].unr;
  quitif(c.unr < 0 || c.unr >= MAXUNITS, "castlabspell: bad unr");
  c.owner = unit[c.unr].owner;
  c.lnr = unit[c.unr].lnr;
  c.spell = spell;
  c.path = s.path[0];
  c.reqlevel = s.pathlevel[0];
  c.level = c.path >= 0 ? getpath(cnr, c.path) : 0;
  c.cost = ritualgemcost(cnr, spell);
  // Follow-up spells arrive with -1 gems and are raised to their cost, which leaves extra at 0.
  // With 30 gems put into a ritual costing 20, extra is 10.
  c.gems = std::max({gems, 0, c.cost});
  c.extra = c.gems - c.cost;
  // Only the low 32 bits of damage are scaled, read as a signed number; raw keeps the field
  // unscaled for effects that need all of it.
  c.dmg = ritperlevel((int32_t)(uint32_t)s.damage, c.level);
  c.raw = s.damage;
  c.nreff = ritperlevel(s.nreff, c.level);
  // Every two levels above the requirement add one point: level 7 against 2 gives 5 / 2 = 2. A
  // caster below the requirement gets 0, not a penalty; items are added on top.
  c.power = std::max(0, (c.level - c.reqlevel) / 2) + getitemfx(cnr, RIT_PEN, 1);
  c.report = *report;
  int32_t next = s.nextspell;
  // A spell below the ritual range has no effect here, but its follow-up is still cast.
  if (s.effect >= SPELL_RITUAL) {
    const int32_t effect = s.effect - SPELL_RITUAL;
    if (first) {
      c.report = newmsg(-1, c.owner, MSG_COMMANDER, cnr);
      if (effect != 81) t2msg(c.report, "%s has cast %s.\n\n", comnamestr(cnr), s.name);
    }
    *report = c.report;
    const int32_t t = com[cnr]._a3;
    // A bad target skips only this spell; the follow-up is still returned.
    if (ritrawtarget(effect) && (t < 1 || t > landcount)) {
      dbgprintf("  ritual target %d is no province\n", t);
    } else if (ritdispatch(c, effect) == RIT_ENDRESOLUTION) {
      // Leaves without fixmsgref and drops the follow-up spell.
      return 0;
    }
  }
  fixmsgref(*report);
  return next;
}

}  // namespace

// Holds a value within 16 bits instead of letting it wrap: 40000 becomes 32767.
int16_t ritclamp16(int64_t v) { return (int16_t)std::clamp<int64_t>(v, INT16_MIN, INT16_MAX); }

void castlabspell(int32_t cnr, int32_t spell, int32_t gems) {
  std::bitset<MAXSPELLS> cast;
  int32_t report = -1;
  int32_t first = 1;
  while (true) {
    // Marked before casting, so a spell that names itself as its follow-up is caught too. As no
    // spell is cast twice, the loop ends after at most MAXSPELLS rounds.
    if (spell >= 0 && spell < MAXSPELLS) cast.set((size_t)spell);
    const int32_t next = ritcastone(cnr, spell, gems, first, &report);
    if (next <= 0) return;
    // A modded chain may lead back to itself or out of the table.
    if (!isspellrow(next) || cast.test((size_t)next)) {
      dbgprintf("  follow-up spell %d stops the chain\n", next);
      return;
    }
    spell = next;
    // The gems belong to the first spell; later ones count as cast for their bare cost.
    gems = -1;
    first = 0;
  }
}

void ritreportabout(int32_t report, int32_t lnr) {
  if (report < 0 || report >= MAXMSGS) return;
  msg[report].kind = MSG_PROVINCE;
  msg[report].subject = lnr;
}

// Returns 0 both for a number that is no province and for a target passdome turns down, so a
// caller needs just one test. The province is checked first, so passdome gets only valid numbers.
int32_t rittarget(const ritcast &c) {
  const int32_t t = com[c.cnr]._a3;
  if (t < 1 || t > landcount) return 0;
  return passdome(c.cnr, t, c.report, c.spell) ? t : 0;
}

// In the caster's own province the victim is whoever holds the fort, elsewhere the province's
// owner. If the caster holds both, the result is the caster himself.
int32_t ritvictim(int32_t owner, int32_t lnr) {
  if (lnr < 0 || lnr >= MAXLANDS) return -1;
  return land[lnr].owner == owner ? land[lnr].fortowner : land[lnr].owner;
}

// Both sides add the same kind of roll, and k shifts the odds for the spell. With a victim total
// of 18, power 2 and k 1, the spell needs a roll of 16, or 15 when ties go to it.
int32_t ritmrcontest(const ritcast &c, int32_t vicunr, int32_t k, int32_t tiestospell) {
  const int32_t victim = getmr(vicunr) + ndrn(6, 2);
  const int32_t side = ndrn(6, 2) + c.power + k;
  return tiestospell ? side >= victim : side > victim;
}
