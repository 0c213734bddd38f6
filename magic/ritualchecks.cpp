/*
 * Decides whether a commander may cast a ritual, what it costs him and how far a unit is open to
 * an effect. ccls takes its price from ritualgemcost, then tests the kind of spell, water,
 * immobility, path levels, terrain and gems, and returns the first failure. susceptibility stands
 * apart: it starts from a percentage chosen by effect and lets the flag words cut it to 0. Nothing
 * here changes the game records.
 */
#include "magic/ritualchecks.h"

#include <algorithm>

#include "foundation/fatal.h"
#include "game/items_fx.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "host/worldevents.h"
#include "magic/spells.h"

namespace {

enum { RITCHK_SCHOOLEVENT = 79 };  // world event code: the month favours one school

// Terrain of the province the unit stands in; 0 off the map.
uint32_t ritchkterrain(int32_t lnr) { return lnr >= 0 && lnr < MAXLANDS ? landgeo[lnr].terrain : 0; }

}  // namespace

int32_t ritualgemcost(int32_t cnr, int32_t spell) {
  // An order from a file may name any number: only spell rows cost gems.
  if (cnr < 0 || cnr >= MAXCOMS || !isspellrow(spell)) return 0;
  const int32_t unr = com[cnr].unr;
  if (unr < 0 || unr >= MAXUNITS) return 0;
  const spellrow &s = spelldata[spell];
  const int32_t cost = s.fatiguecost / 100;
  int32_t d = 0;
  const int32_t lnr = unit[unr].lnr;
  // Each school has its own discount code: school 3 reads code 63. Schools outside 0 to 6 get no
  // province discount.
  if (s.school >= 0 && s.school <= 6 && lnr >= 0 && lnr < MAXLANDS) d = gf2orv(lnr, 60 + s.school, 0, 0);
  // The test for a result of 0 or more keeps a spell with a negative school from matching a
  // negative answer.
  if (ggea(RITCHK_SCHOOLEVENT, -1) >= 0 && ggea(RITCHK_SCHOOLEVENT, -1) == s.school) d += 20;
  d = std::min(d, 80);
  // The discount is rounded down, so the caster pays the odd gem: a cost of 25 at 30 percent loses
  // 7 and stays 18. With the cap of 80, a cost of 10 never falls below 2.
  return cost - cost * d / 100;
}

int32_t ccls(int32_t cnr, int32_t spell, int32_t *cost) {
  quitif(cnr < 0 || spell < 0 || cnr >= MAXCOMS, "ccls: fel!");
  const int32_t unr = com[cnr].unr;
  quitif(unr < 0 || unr >= MAXUNITS, "ccls: bad unr");
  if (!isspellrow(spell)) {
    if (cost) *cost = 0;
    return CCLS_NOTRITUAL;
  }
  const spellrow &s = spelldata[spell];
  const unitrec &u = unit[unr];
  const int32_t bonus = getitemfx(cnr, FX_MASTERRIT, 1);
  const int32_t c = ritualgemcost(cnr, spell);
  // Written before the first refusal, because ritualgems calls ccls for the cost alone and ignores
  // the result.
  if (cost) *cost = c;
  if (s.effect < SPELL_RITUAL) return CCLS_NOTRITUAL;
  const uint32_t ter = ritchkterrain(u.lnr);
  // A unit in province 0 or off the map skips both water tests.
  if (u.lnr > 0) {
    if ((s.spec & 0x2000000) && !(ter & TER_SEA)) return CCLS_NEEDWATER;
    if (!(s.spec & 0x800000) && (ter & TER_SEA)) return CCLS_NOTWATER;
  }
  if (u.mnr >= 0 && u.mnr <= MAXMNR && (mondata[u.mnr].flags & MF_IMMOBILE)) {
    const int32_t e = s.effect;
    if (e == 10077 || e == 10078 || e == 10079 || e == 10080 || e == 10095) return CCLS_IMMOBILE;
    if (e == 10019 && getitemfx(cnr, FX_UNTELEPORTABLE, 1) > 0) return CCLS_IMMOBILE;
  }
  // The master ritualist bonus counts for both paths. A negative second path means the spell needs
  // only one.
  if (s.pathlevel[0] > getpath(cnr, s.path[0]) + bonus) return CCLS_LEVEL;
  if (s.path[1] >= 0 && s.pathlevel[1] > getpath(cnr, s.path[1]) + bonus) return CCLS_LEVEL;
  const int32_t geo = getspellattr((uint32_t)spell, FX_ONLYGEOSRC);
  if (geo > 0 && !((uint32_t)geo & ter)) return CCLS_TERRAIN;
  const int32_t owner = u.owner, path = s.path[0];
  // An owner or path outside the tables counts as an empty stock, so only a ritual that costs
  // nothing passes.
  const int32_t stock = owner >= 0 && owner < MAXKINGDOMS && path >= 0 && path < NGEMS ? kingdom[owner].gems[path] : 0;
  // Gems are tested last, so CCLS_GEMS tells the caller that every other test was passed.
  if (stock < c) return CCLS_GEMS;
  return 1;
}

int32_t susceptibility(int32_t unr, int32_t effect, uint32_t speclo, uint32_t spechi) {
  if (unr < 0 || unr >= MAXUNITS) return 0;
  const unitrec &u = unit[unr];
  if (u.mnr < 0 || u.mnr > MAXMNR) return 0;
  const monrow &m = mondata[u.mnr];
  const int32_t undead = isundead(unr), demon = isdemon(unr), inanimate = (m.flags & MF_INANIMATE) != 0;
  int32_t p = 100;
  // The effect sets the starting percentage; effects not listed keep 100.
  switch (effect) {
    case 24: if (undead || demon) p = 300; break;
    case 107: if (demon) p = 300; break;
    case 73: if (m.flags3 & MF3_MAGICBEING) p = 200; break;
    case 96: if (!inanimate) p = 0; break;
    case 106: if (!demon) p = 0; break;
    case 105: if (getunitfx(unr, 294, 1) <= 0) p = 0; break;
    case 99: if (getunitfx(unr, 280, 1) > 0) p = 0; break;
    case 27: {
      const int32_t c = u2c(unr);
      if (c < 0 || getpath(c, P_ASTRAL) <= 0) p = 0;
      break;
    }
    case 4: if (m.mor >= 20) p = 0; break;
    case 3: if (u.fatigue >= 131) p = 50; break;
  }
  // From here on the tests only ever set 0, so their order does not matter and one mismatch
  // overrides even a 300. A demon hit by effect 24 starts at 300, but ends at 0 if he is inanimate
  // and speclo has 0x20000000.
  if ((speclo & 0x8000) && !(m.flags & MF_HOLY) && !(u.ben & BEN_PROPHET)) p = 0;
  if ((speclo & 0x20) && getunitfx(unr, 198, 1) >= 20) p = 0;
  if ((speclo & 0x200) && getunitfx(unr, 201, 1) >= 20) p = 0;
  if ((speclo & 0x2000) && getunitfx(unr, 200, 1) >= 20) p = 0;
  if ((speclo & 0x800) && getunitfx(unr, 199, 1) >= 20) p = 0;
  if ((speclo & 0x20000) && ismor50(unr)) p = 0;
  if ((spechi & 0x10000) && !(m.flags & MF_ANIMAL)) p = 0;
  if ((speclo & 0x4000000) && !undead) p = 0;
  if ((speclo & 0x8) && !undead && !demon) p = 0;
  if ((speclo & 0x80000) && undead) p = 0;
  if ((speclo & 0x20000000) && inanimate) p = 0;
  if ((speclo & 0x10) && !(m.flags3 & MF3_MAGICBEING)) p = 0;
  if ((speclo & 0x10000) && canseeinsea(unr)) p = 0;
  if ((spechi & 0x20000) && !(ritchkterrain(u.lnr) & TER_CAVE)) p = 0;
  if (effect == 3 && m.enc == 0) p = 0;
  if (effect == 28 && (u.ben2 & BEN2_PRETENDER)) p = 0;
  if (effect == 29 && ((u.ben2 & BEN2_PRETENDER) || (u.ben & BEN_PROPHET))) p = 0;
  // Flying or floating counts whether it comes from the monster's own flags or from either of two
  // bits in ben; the 0x8 bit lies in the upper half of that word, hence the 64-bit shift.
  if ((spechi & 0x4000) &&
      ((m.flags & (MF_FLYING | MF_FLOAT)) || (u.ben & (0x8ull << 32)) || (u.ben & 0x20000))) p = 0;
  return p;
}
