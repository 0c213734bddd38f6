/*
 * Ages units one year at a time, with afflictions and wasting damage past the life span, and
 * answers small queries on magic paths. ageunit is the core: it reads the life span anew for each
 * year, rolls for an affliction and then applies the damage. catchupage sets an old unit back to
 * its life span and lets ageunit replay the excess. The global inbuildarmies overrides the quiet
 * argument, so it must be set before the calls it should silence.
 */
#include "magic/aging.h"

#include <algorithm>

#include "battle/damage.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/afflictions.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/rules_ages.h"
#include "game/rules_paths.h"
#include "gamedata/spells.h"
#include "gamedata/vocabulary.h"

int32_t inbuildarmies = 0;

namespace {

constexpr int32_t DEATHSCALE = 3;  // the fourth scale
constexpr int32_t DEATHPATH = 5;
constexpr uint32_t SPEC_AGING = 8192;
constexpr int32_t EFF_SITESEARCH = 10048;

// The old-age affliction of one year; the disease may be cured by death magic.
void oldageaffliction(int32_t unr) {
  unitrec &u = unit[unr];
  bool wasdiseased = u.aff & AFF_DISEASED;
  bool hadfright = u.aff & AFF_FRIGHT;
  // The rolls are nested: 35% disease, then a quarter of the remaining 65% (about 16%) goes to
  // addafflict2 and the rest, about 49%, to addafflict.
  if (random(100) < 35) {
    u.aff |= AFF_DISEASED;
  } else if (random(100) < 25) {
    addafflict2(unr, -1);
  } else {
    addafflict(unr, -1);
  }
  // Old age leaves no new fright behind, but a fright from before this roll stays.
  if (!hadfright) u.aff &= ~AFF_FRIGHT;
  // Only a disease caught in this roll can be cured. Each path level is a separate 50% chance, so
  // level 3 leaves it in 1 case of 8.
  if (wasdiseased || !(u.aff & AFF_DISEASED) || u.cnr < 0) return;
  int32_t d = getpath(u.cnr, DEATHPATH);
  for (int32_t i = 0; i < d; i++)
    if (random(100) < 50) {
      u.aff &= ~AFF_DISEASED;
      return;
    }
}

// Wasting damage of one year, spared below 3 hit points when quiet.
void agingdamage(int32_t unr, int32_t quiet) {
  if (quiet && unit[unr].hp <= 2) return;
  damage(unr, 1, SPEC_AGING, 0, 0);
}

// Path group keys as the site-searching rituals read them.
int32_t pathgroup(int64_t path) {
  // Key 51 must be tested first, or it would fall into group 8 with everything else from 8 up.
  if (path == 51) return 0;
  return path >= 8 ? 8 : static_cast<int32_t>(path);
}

}  // namespace

void ageunit(int32_t unr, int32_t years, int32_t quiet) {
  if (unr < 0 || unr >= MAXUNITS) return;
  if (inbuildarmies) quiet = 1;
  unitrec &u = unit[unr];
  if (years < 0) {
    u.age = static_cast<int16_t>(std::max(0, u.age + years));
    return;
  }
  dbgprintf("Age %s %d years\n", unittypename(unr), years);
  for (int32_t y = 0; y < years; y++) {
    int32_t life = unitlifespan(unr);
    if (u.hp > 0 && u.age > life) {
      // Short-lived units roll more often: a life span of 25 gives factor 2, so 300 in 1000, and a
      // scale of 3 makes that 390. Quiet sets the factor to 0, which the scale cannot raise again.
      double f = std::max(1.0, 50.0 / std::max(1, life));
      if (quiet) f = 0;
      if (u.lnr >= 0 && u.lnr <= landcount) f *= (land[u.lnr].scales[DEATHSCALE] + 10) / 10.0;
      if (random(1000) < f * 150) oldageaffliction(unr);
      if (u.age > 2 * life) agingdamage(unr, quiet);
      if (u.aff & AFF_DISEASED) agingdamage(unr, quiet);
    }
    if (u.age < INT16_MAX) u.age++;
  }
}

void catchupage(int32_t unr, int32_t quiet) {
  if (unr < 0 || unr >= MAXUNITS) return;
  int32_t life = unitlifespan(unr);
  int32_t e = unit[unr].age - life;
  if (e <= 0) return;
  // With life span 50 and age 60, ten years are replayed. The first starts at exactly 50 and
  // brings nothing, so nine can hurt, and the age ends at 60 again.
  unit[unr].age = static_cast<int16_t>(life);
  ageunit(unr, e, quiet);
}

const char *pathname(uint32_t path) {
  return path < 8 ? pathnames[path] : "Unknown path";
}

const char *pathword(uint32_t path) {
  if (path < 10) return pathnames[path];
  switch (path) {
    case 51: return "element";
    case 52: return "sorcery";
    case 53: return "all";
    case 55: return "all10";
    case 56: return "all7";
    default: return "nomag";
  }
}

int32_t samemagic(int32_t a, int32_t b) {
  if (a < 0 || b < 0) return 0;
  for (int32_t p = 0; p < NPATHS; p++)
    if (getpath(a, p) != getpath(b, p)) return 0;
  return 1;
}

int32_t ritualpending(int32_t k, int32_t p, int32_t path) {
  if (k < 0 || path < 0 || p < 1) return 0;
  int32_t want = pathgroup(path);
  for (int32_t c = 0; c <= highestcom; c++) {
    const comrec &cm = com[c];
    if (cm.unr < 0 || cm.unr >= MAXUNITS) continue;
    const unitrec &u = unit[cm.unr];
    if (u.hp <= 0 || u.owner != k) continue;
    if (cm.host_order != 9 && cm.host_order != '<') continue;
    if (cm._a3 != p || cm._a1 < 0 || cm._a1 >= SPELLROWS) continue;
    const spellrow &s = spelldata[cm._a1];
    if (s.effect == EFF_SITESEARCH && pathgroup(s.damage) == want) return 1;
  }
  return 0;
}
