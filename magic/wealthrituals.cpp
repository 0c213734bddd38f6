/*
 * Resolves rituals that bring gold, gems, knowledge, a fort or an event rather than beings. Most
 * take their province from the caster's _a3 and use it directly as an index, while ritcallevent
 * asks rittarget. Results go straight into the kingdom and land tables, with gold and gems capped,
 * and the player learns of them through the ritual's report.
 */
#include "magic/wealthrituals.h"

#include <algorithm>

#include "foundation/fatal.h"
#include "game/items_fx.h"
#include "game/msgs.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_recruit.h"
#include "game/statsvisibility.h"
#include "gamedata/events.h"
#include "gamedata/forts.h"
#include "gamedata/nations.h"
#include "gamedata/spells.h"
#include "host/sitesearch.h"
#include "magic/spellevents.h"
#include "turn/transfer.h"

namespace {

enum : uint64_t { SPEC_ONLYUNDERWATER = 0x2000000 };

// The fort types of the table: 1 up to the END row.
bool wealthritfort(int32_t ft) {
  if (ft < 1 || ft >= FORTROWS) return false;
  // Walks the rows from 1, so a type at or beyond the END row, marked by picture -1, is refused
  // even if it lies within the table.
  for (int32_t f = 1; f <= ft; f++)
    if (fortdata[f].picture == -1) return false;
  return fortdata[ft].name != nullptr;
}

}  // namespace

void ritalchemy(ritcast &c) {
  if (c.extra < 1) {
    t2msg(c.report, "Spell failed to create any gold.");
    return;
  }
  // The item bonus is a percentage on top of 100: bonus 25, damage 10 and 5 gems give 125 * 10 * 5
  // / 100 = 62 gold.
  const int64_t want = ((int64_t)getitemfx(c.cnr, FX_ALCHEMIST, 1) + 100) * c.dmg * c.extra / 100;
  int32_t &gold = kingdom[c.owner].gold;
  // A treasury already above the cap leaves no room, so the ritual adds nothing and never takes
  // gold away.
  const int64_t room = std::max<int64_t>(0, (int64_t)GOLDCAP - gold);
  const int32_t made = (int32_t)std::clamp<int64_t>(want, 0, room);
  t2msg(c.report, "You successfully converted %d gems into %d gold.", c.extra, made);
  gold += made;
}

void ritravens(ritcast &c) {
  landrec &l = land[com[c.cnr]._a3];
  const int32_t corpses = std::max(0, (int32_t)l.corpses[0]) + std::max(0, (int32_t)l.corpses[1]);
  if (corpses < 1) {
    t2msg(c.report, "The ravens did not find any corpses to feed on and none of them returned.");
    return;
  }
  // The yield grows with the square root: 10 corpses give (3 + 1) / 2 = 2 gems, 100 give 5, and a
  // single one still gives 1. Both pools are emptied whatever the yield.
  const int32_t gems = (isqrt(corpses) + 1) / 2;
  l.corpses[0] = l.corpses[1] = 0;
  int16_t &death = kingdom[c.owner].gems[P_DEATH];
  death = (int16_t)std::min<int32_t>(INT16_MAX, death + gems);
  t2msg(c.report, "The ravens found plenty of corpses to feed on and returned in order to be harvested for %d death gems.",
        gems);
}

void ritsitesearch(ritcast &c) {
  const int32_t t = com[c.cnr]._a3;
  static const int32_t elements[] = {P_FIRE, P_WATER, P_AIR, P_EARTH};
  int32_t paths[NPATHS], n = 0;
  // Damage 0 to 8 names a single path, 51 the four elements, 53 paths 0 to 7 and 55 paths 0 to 8.
  // Any other value searches nothing and reports no new sites.
  if (c.dmg >= 0 && c.dmg <= 8) {
    paths[n++] = c.dmg;
  } else if (c.dmg == 51) {
    for (int32_t p : elements) paths[n++] = p;
  } else if (c.dmg == 53 || c.dmg == 55) {
    for (int32_t p = 0; p <= (c.dmg == 53 ? 7 : 8); p++) paths[n++] = p;
  }
  int32_t found = 0;
  for (int32_t i = 0; i < n; i++) found += setsiteknown(c.owner, t, paths[i], 9);
  if (found > 0)
    t2msg(c.report, "%d new magic sites %s found in %s.", found, waswere(found), land[t].name);
  else
    t2msg(c.report, "No new magic sites were found in %s.", land[t].name);
  ritreportabout(c.report, t);
}

void ritfortress(ritcast &c) {
  const int32_t t = com[c.cnr]._a3;
  // A spell bound to the sea ends here on land without a report, unlike the failures below.
  if ((spelldata[c.spell].spec & SPEC_ONLYUNDERWATER) && !(landgeo[t].terrain & TER_SEA)) return;
  // A modded damage value may name no fort type at all.
  if (land[t].fort != 0 || !wealthritfort(c.dmg)) {
    t2msg(c.report, "The spell failed for some unknown reason.");
    return;
  }
  // The cast loses nothing, since wealthritfort has accepted the type, provided the fort table
  // fits the byte.
  land[t].fort = (uint8_t)c.dmg;
  t2msg(c.report, "A %s was created in %s.", fortdata[c.dmg].name, land[t].name);
}

void ritspynation(ritcast &c) {
  // A province that is nobody's capital gives no valid kingdom, and nothing is learned.
  const int32_t k = homekingdom(com[c.cnr]._a3);
  if (k < 0 || k >= MAXKINGDOMS) {
    t2msg(c.report, "No capital was targeted and no information was gained.");
    return;
  }
  t2msg(c.report, "Score graphs on %s have been updated.", nationdata[k].name);
  setinfolevel(c.owner, k, gameturn, -1);
}

void ritcallevent(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0) return;
  // The land events stop the host on an id no event carries.
  if (c.raw < INT32_MIN || c.raw > INT32_MAX || findevtid(c.raw) < 0) {
    dbgprintf("  no event has the id %lld\n", (long long)c.raw);
    return;
  }
  addspellevent((int32_t)c.raw, t);
}
