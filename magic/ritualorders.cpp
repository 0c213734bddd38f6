/*
 * Turns a player's answers into a ritual order on the commander, and finds targets for site
 * searches. castrit runs the whole path: ccls for the right to cast, ritualrange to tell a distant
 * ritual from a local one, stc or a per-effect check for the target, and ritualgems for the
 * payment. Only then does it write the order into the commander's record. ritualtarget uses stc
 * silently to test candidate provinces. Payment changes the treasury at once, so it has to stay
 * behind the checks that can refuse.
 */
#include "magic/ritualorders.h"

#include <algorithm>

#include "foundation/fatal.h"
#include "game/dialogs.h"
#include "game/enchantments.h"
#include "game/findpath.h"
#include "game/items_fx.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_links.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "gamedata/spells.h"
#include "magic/aging.h"
#include "magic/ritualchecks.h"
#include "magic/spells.h"
#include "magic/wishes.h"
#include <cstring>
#include "worldmap/nbors.h"

namespace {

enum { RITORD_BLOODRANGE = 89 };  // enchantment kind: a blood ritual reaches one province further

// The result becomes -1 with or without a message. The caller is not stopped, so a target that
// breaks several rules can bring up several messages.
void ritordrefuse(int16_t report, const char *text, int32_t *result) {
  if (report) msgbox("%s", text);
  *result = -1;
}

// Path flags of the ritual's way to its target; base holds the speed bits.
int32_t ritordpathflags(int32_t spell, int32_t base) {
  // Each attribute can only clear a bit. From the base 0x30301 a walkable ritual gets 0x10301, one
  // without water tracing 0x30201 and one without land tracing 0x30101.
  int32_t f = getspellattr((uint32_t)spell, FX_WALKABLE) > 0 ? (base & ~0x20000) : base;
  if (getspellattr((uint32_t)spell, FX_NOWATERTRACE) > 0) f &= ~0x100;
  if (getspellattr((uint32_t)spell, FX_NOLANDTRACE) > 0) f &= ~0x200;
  return f;
}

// The unit may be named by the dialog that picks a plain unit of the
// commander's kingdom in his province.
int32_t ritordplainunit(int32_t cnr, int32_t unr) {
  if (unr < 0 || unr > highestunit || unr >= MAXUNITS) return 0;
  const unitrec &u = unit[unr], &c = unit[com[cnr].unr];
  return u.hp > 0 && u.lnr == c.lnr && u.owner == c.owner && u2c(unr) < 0;
}

// An active enchantment tied to no province: elnr is -1. The index is checked first because it
// comes straight from the dialog's answer.
int32_t ritordglobal(int32_t e) {
  return e >= 0 && e <= highestench && e < MAXENCH && ench[e].kind > 0 && ench[e].elnr == -1;
}

}  // namespace

int32_t ritualrange(int32_t cnr, int32_t spell) {
  if (cnr < 0 || cnr >= MAXCOMS || spell < 1 || !isspellrow(spell)) return 0;
  int32_t r = getspellattr((uint32_t)spell, FX_PROVRANGE);
  // Returned before any bonus is added, so items and sites lengthen an existing reach but never
  // give one to a local ritual.
  if (r < 1) return r;
  const int32_t unr = com[cnr].unr;
  if (unr < 0 || unr >= MAXUNITS) return 0;
  const int32_t p = spelldata[spell].path[0];
  if (p < 0) return r;
  const int32_t lnr = unit[unr].lnr;
  const int32_t onmap = lnr >= 0 && lnr < MAXLANDS;
  auto landfx = [&](int32_t code) { return onmap ? gf2(lnr, code, 1, 0, 1, 1) : 0; };
  // Bonuses add up from codes for the single path, for every path and for a group of paths. Path 2
  // reads item codes 42, 25 and 23 and land codes 252, 260 and 258; paths 4 to 7 use 24 and 259
  // for the group instead.
  r += getitemfx(cnr, 40 + p, 1) + getitemfx(cnr, 25, 1);
  r += landfx(250 + p) + landfx(260);
  if (p < 4)
    r += getitemfx(cnr, 23, 1) + landfx(258);
  else if (p <= 7)
    r += getitemfx(cnr, 24, 1) + landfx(259);
  if (p == P_BLOOD && onmap && findench(RITORD_BLOODRANGE, lnr, unit[unr].owner) >= 0) r++;
  return r;
}

int32_t stc(int32_t cnr, int32_t spell, int32_t lnr, int16_t report) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "stc: bad cnr");
  const int32_t unr = com[cnr].unr;
  quitif(unr < 0 || unr >= MAXUNITS, "stc: bad u");
  // Also catches the -1 of a cancelled map dialog and the scratch province 0, without a message.
  if (!isspellrow(spell) || lnr < 1 || lnr > landcount) return -1;
  const spellrow &s = spelldata[spell];
  const int32_t owner = unit[unr].owner;
  const uint32_t ter = landgeo[lnr].terrain;
  int32_t result = lnr;
  // The two water rules return at once; the later rules only mark the refusal and go on.
  if ((ter & TER_SEA) && !(s.spec & 0x10000000)) {
    ritordrefuse(report, "You can not choose an underwater province", &result);
    return -1;
  }
  if (!(ter & TER_SEA) && (s.spec & 0x2000000)) {
    ritordrefuse(report, "You can not choose a province above the surface", &result);
    return -1;
  }
  // Three masks have a message of their own. For the rest, sharing a single bit with the
  // province's terrain is enough.
  if (const int32_t geo = getspellattr((uint32_t)spell, FX_ONLYGEODST); geo > 0) {
    if (geo == 128) {
      if (!(ter & TER_FOREST)) ritordrefuse(report, "That province is not a forest.", &result);
    } else if (geo == 0x400010) {
      if (!(ter & (TER_MOUNTAIN | TER_BORDERMOUNT))) ritordrefuse(report, "That is not a mountain province.", &result);
    } else if (geo == 64) {
      if (!(ter & TER_WASTE)) ritordrefuse(report, "That is not a waste province.", &result);
    } else if (!((uint32_t)geo & ter)) {
      ritordrefuse(report, "Wrong terrain in target province.", &result);
    }
  }
  if (getspellattr((uint32_t)spell, FX_ONLYFRIENDLYDST) > 0 && !allied(land[lnr].owner, owner))
    ritordrefuse(report, "You cannot choose an enemy province.", &result);
  if (getspellattr((uint32_t)spell, FX_ONLYOWNDST) > 0 && land[lnr].owner != owner)
    ritordrefuse(report, "You must choose a province under your control.", &result);
  // The coastal rule hangs on the spell's name, so renaming the spell in the data drops it.
  if (!strcmp(s.name, "Tidal Wave") && !iscoastal(lnr)) ritordrefuse(report, "You must choose a coastal province.", &result);
  if (s.effect == 10078 && friendlyorv(owner, lnr) != 1)
    ritordrefuse(report, "That province is not under your orvane.", &result);
  if (s.effect == 10080 && (land[lnr].fortowner != owner || !land[lnr].lab))
    ritordrefuse(report, "The destination must contain one of your labs.", &result);
  if ((s.effect == 10079 || s.effect == 10094) && !(ter & TER_FOREST))
    ritordrefuse(report, "That province is not a forest.", &result);
  const int32_t r = ritualrange(cnr, spell);
  // The path search is skipped for a target already refused, and the caster's own province is in
  // reach without one.
  if (result >= 0 && r >= 1 && lnr != unit[unr].lnr) {
    int32_t ok = 0, d = 9999;
    findpath(owner, unit[unr].lnr, lnr, ritordpathflags(spell, 0x30301), &ok, &d);
    // Turns path cost into provinces: a cost of 250 becomes 3, so a range of 2 refuses it. A
    // distance still at 9999 is left alone and fails any smaller range.
    if (d < 9999) d = d / 100 + 1;
    if (d > r) ritordrefuse(report, "Target province is out of range", &result);
  }
  return result;
}

int32_t ritualtarget(int32_t knr, int32_t cnr, int32_t spell) {
  if (spell <= 0 || knr < 0 || cnr < 0 || knr >= MAXKINGDOMS || cnr >= MAXCOMS) return -1;
  const int32_t unr = com[cnr].unr;
  quitif(unr < 0 || unr >= MAXUNITS, "rdt: bad2");
  if (!isspellrow(spell)) return -1;
  const spellrow &s = spelldata[spell];
  dbgprintf("ritualtarget spl%d (%s)\n", spell, s.name);
  // The spell's damage field picks the column of searched: 51 and negative values become 0,
  // anything above 8 becomes 8.
  int32_t path = (int32_t)(uint32_t)s.damage;
  if (path == 51 || path < 0) path = 0;
  if (path > 8) path = 8;
  if (s.effect != RIT_SITESEARCH) {
    dbgprintf("  no good target found\n");
    return -1;
  }
  const int32_t from = unit[unr].lnr, capital = kingdom[knr].capital;
  int32_t best = -1, bestscore = 0;
  for (int32_t p = 1; p <= landcount && p < MAXLANDS; p++) {
    const landrec &l = land[p];
    // The cheap tests go first; stc's path search is the costly one.
    if (l.owner != knr || l.fortowner != knr || p == capital || l.searched[knr][path] >= 4) continue;
    if (ritualpending(knr, p, path)) continue;
    if (stc(cnr, spell, p, 0) < 0) continue;
    // A found site or a level already searched costs 100 points, as much as 50 steps of distance.
    // With 2 sites found, search level 1 and distance 3 the score is 9800 - 100 - 6 = 9694. The
    // single point for waste or farm is smaller than one step of distance, so it decides only
    // between otherwise equal provinces.
    int32_t score = (100 - foundsites(p)) * 100 - 100 * l.searched[knr][path] - 2 * landdist(from, p);
    if (landgeo[p].terrain & TER_WASTE) score++;
    if (landgeo[p].terrain & TER_FARM) score--;
    // Strictly greater, so the lowest province number wins a tie, and a score of 0 or less is
    // never chosen.
    if (score > bestscore) {
      best = p;
      bestscore = score;
      dbgprintf2("best so far %d, score %d\n", best, score);
    }
  }
  if (best < 0) dbgprintf("  no good target found\n");
  return best;
}

int32_t ritualgems(int32_t cnr, int32_t spell, int32_t asked) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "choosevis: bad cnr");
  const int32_t unr = com[cnr].unr;
  if (unr < 0 || unr > highestunit || unr >= MAXUNITS || !isspellrow(spell)) return -1;
  const spellrow &s = spelldata[spell];
  const int32_t path = s.path[0];
  int32_t cost;
  // ccls serves only to fill in cost here; castrit has already judged its verdict. Other spells
  // pay one gem more when the caster's path is below the requirement: a fatigue cost of 250 then
  // takes 2 + 1 = 3 gems.
  if (s.effect >= SPELL_RITUAL)
    ccls(cnr, spell, &cost);
  else
    cost = s.fatiguecost / 100 + (getpath(cnr, path) < s.pathlevel[0] ? 1 : 0);
  if (path == P_HOLY) return 0;
  if (path < 0 || path >= NGEMS) return -1;
  const int32_t owner = unit[unr].owner;
  if (owner < 0 || owner >= MAXKINGDOMS) return -1;
  // A reference, so the subtraction below takes the gems from the kingdom's treasury.
  int16_t &stock = kingdom[owner].gems[path];
  if (stock < cost) {
    dbgprintf("castrit: not enough vis for %s\n", s.name);
    return -1;
  }
  const int32_t e = s.effect - SPELL_RITUAL;
  int32_t amount = cost;
  // These effects accept extra gems, up to 100 per path level and never more than the stock. At
  // level 2 with 500 in stock, asking for 300 gives 200; asking for less than the cost still pays
  // the cost.
  if (e == 81 || e == 85 || e == 30 || e == 82 || e == 117) {
    if (asked < 0) return -1;
    const int32_t most = std::min<int32_t>(100 * getpath(cnr, path), stock);
    amount = std::max(cost, std::min(asked, most));
  }
  stock = (int16_t)(stock - amount);
  return amount;
}

int32_t castrit(int32_t cnr, int32_t spell, int16_t free, const ritanswers &answers) {
  quitif(cnr < 0 || cnr > highestcom || cnr >= MAXCOMS, "castrit: bad cnr");
  const int32_t unr = com[cnr].unr;
  quitif(unr < 0 || unr >= MAXUNITS, "castrit: bad unr");
  if (!isspellrow(spell)) return CCLS_NOTRITUAL;
  const spellrow &s = spelldata[spell];
  dbgprintf("castritual %s is casting %s\n", comnamestr(cnr), s.name);
  int32_t cost = 0;
  const int32_t level = ccls(cnr, spell, &cost);
  // The codes count downwards, so a free ritual passes over -1 to -3, among them missing gems and
  // low path level, while water, immobility and terrain still refuse it.
  if (level < 0 && !(free && level >= CCLS_GEMS)) return level;
  // The commander keeps the order he holds until this one is complete.
  int32_t target = 0;
  const int32_t range = ritualrange(cnr, spell);
  const int32_t lnr = unit[unr].lnr;
  // Local rituals take their target according to the effect. Effects not named here keep target 0,
  // which the test below lets through.
  if (range < 1) {
    if (s.effect == 10082 || s.effect == 10083 || s.effect == 10084 || s.effect == RIT_SITESEARCH) {
      if (lnr >= 1 && lnr <= landcount) target = lnr;
    } else if (s.effect == 10039) {
      const int32_t u = answers.choice;
      if (u < 0 || !ritordplainunit(cnr, u)) return 0;
      // Effect 2 has no case of its own in susceptibility, so the spell's two flag words alone
      // decide whether the unit can be chosen.
      if (susceptibility(u, 2, (uint32_t)s.spec, (uint32_t)(s.spec >> 32)) < 1) return 0;
      target = u;
    } else if (s.effect == 10030) {
      if (!ritordglobal(answers.choice)) return 0;
      target = answers.choice;
    }
  } else {
    target = stc(cnr, spell, answers.choice, 1);
  }
  if (target < 0) return 0;
  int32_t gems = 0;
  // A free ritual is stored with 0 gems; ritcastone raises any amount below the cost to the cost.
  if (!free) {
    // The last step that can refuse. Once it succeeds the gems are gone, so a later refusal would
    // have to give them back.
    gems = ritualgems(cnr, spell, answers.gems);
    if (gems < 0) return 0;
  }
  comrec &c = com[cnr];
  // What the number means depends on the effect: a province, a unit or an enchantment.
  c._a3 = target;
  c._a2 = gems;  // every gem put in: the host and the resolution read the whole amount
  c.host_order = ORDER_RITUAL;
  c._a1 = spell;
  c._a4 = 0;
  if (s.effect == 10025) askwish(cnr);
  return 1;
}
