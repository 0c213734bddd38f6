/*
 * Moves a caster, alone or with his army, and applies the rituals that change his own body. Army
 * travel goes through travritarmy, which lets the domes of the target refuse it, and then through
 * telearmy; the journey through death moves the units itself and strikes each on arrival. The body
 * rituals test undead, inanimate or otherwise immune casters before they act. New shapes are drawn
 * by transformform, so they can live where the caster stands, and put on by travritreshape.
 */
#include "magic/travelrituals.h"

#include <algorithm>
#include <vector>

#include "battle/aftermath.h"
#include "battle/damage.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/afflictions.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_ages.h"
#include "game/rules_linkrepair.h"
#include "game/rules_predicates.h"
#include "game/squadunits.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "host/events.h"
#include "host/voidunits.h"
#include "magic/aging.h"
#include "magic/domes.h"
#include "magic/hitunit.h"
#include "magic/ritualchecks.h"
#include "magic/summon.h"

namespace {

enum : uint64_t {
  SPEC_UNDEADIMMUNE = 0x80000,
  SPEC_INANIMATEIMMUNE = 0x20000000,
  SPEC_ANIMALSONLY = 0x10000ull << 32,
  AFF_CRAVING = 0x200000000ull,  // needs to eat people
};

const int16_t transformok[] = {210,  284,  368,  487,  517,  520,  522,  523,  524,  438,  549,  565,
                               578,  579,  628,  642,  694,  719,  782,  815,  816,  884,  924,  1058,
                               1062, 1063, 1064, 1084, 1087, 1140, 1179, 1199, 1224, 1364, 1380, 1383,
                               1412, 1560, 1831, 1840, 1910, 2131, 2132, 2133, 2136, 2185, 2196};
const int16_t transformbad[] = {453, 454, 455, 456, 457, 458, 459, 460, 461, 530, 591, 2218, 2222, 2223};

// Limits the value to 32 bits instead of letting a huge damage wrap round to the other sign.
int32_t travritclamp(int64_t v) { return (int32_t)std::clamp<int64_t>(v, INT32_MIN, INT32_MAX); }

// The living units of the commander's squads; gathered first, since the
// strikes of the journey may take the dead out of their squads.
std::vector<int32_t> travritsquadunits(int32_t cnr) {
  std::vector<int32_t> v;
  for (int32_t s : com[cnr].snr) {
    if (s < 0) continue;
    for (int32_t u = firstsquadunit(s); u >= 0; u = nextsquadunit(s, u))
      if (unit[u].hp > 0) v.push_back(u);
  }
  // Sorted by unit number, so the strikes and their random rolls do not depend on the order of the
  // squads.
  std::sort(v.begin(), v.end());
  return v;
}

void travritarmy(ritcast &c, int32_t t) {
  // A journey refused by a dome leaves the army where it is and the commander's order untouched.
  if (!passdome(c.cnr, t, c.report, c.spell)) return;
  com[c.cnr].host_order = 0;
  telearmy(c.cnr, (int16_t)t, 0);
}

// The two strikes of the realm of death; the second one maybe spared.
void travritdeathstrikes(int32_t u, bool second) {
  hitunit(-1, u, 1, EF_DAMAGE, 0x80, 0, 1, P_DEATH, 0);
  if (second) hitunit(-1, u, 999, EF_DAMAGE, 0x1080, 0, -1, P_DEATH, 0);
}

// The sea takes aquatic and amphibian types, while land refuses only the aquatic ones.
bool travritfits(int32_t type, int32_t lnr) {
  const uint64_t f = mondata[type].flags;
  if (landgeo[lnr].terrain & TER_SEA) return f & (MF_AQUATIC | MF_AMPHIBIAN);
  return !(f & MF_AQUATIC);
}

void travritreshape(int32_t u, int32_t type) {
  setunitmnr(u, type);
  setunithp(u, mondata[type].hp);
  unit[u].age = (int16_t)startage(type);
  eir(u, 2);
}

}  // namespace

// Draws again until a form fits, so the fitting entries stay equally likely. The limit on draws
// ends the search when nothing in the list can live in the province.
int32_t transformform(const int16_t *forms, int32_t n, int32_t lnr) {
  for (int32_t i = 0; i < TRANSFORMDRAWS; i++) {
    const int32_t t = forms[random(n)];
    if (travritfits(t, lnr)) return t;
  }
  return -1;
}

void rittravelalone(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0) return;
  comrec &r = com[c.cnr];
  r.host_order = 0;
  setunitlnr(c.unr, t);
  // His squads are let go and their units stay behind; fixunitrefs then has to follow to mend the
  // references.
  for (int32_t &s : r.snr) s = -1;
  fixunitrefs();
}

void rittravelarmy(ritcast &c) {
  const int32_t t = com[c.cnr]._a3;
  if (t >= 1 && t <= landcount) travritarmy(c, t);
}

void rittravelforest(ritcast &c) {
  int32_t t = com[c.cnr]._a3;
  if (t < 1 || t > landcount) return;
  // Half the time the army may drift to a random neighbour, but only if that is forest; otherwise
  // it arrives at the chosen province.
  if (random(100) < 50) {
    const int32_t n = randnbor(t);
    if (n >= 1 && n <= landcount && (landgeo[n].terrain & TER_FOREST)) t = n;
  }
  travritarmy(c, t);
}

void rittraveldeath(ritcast &c) {
  const int32_t t = rittarget(c);
  if (t <= 0) return;
  int32_t lost = 0;
  for (int32_t u : travritsquadunits(c.cnr)) {
    // Units move before they are struck, so the losses fall in the target province.
    setunitlnr(u, t);
    const bool stealthy = mondata[unit[u].mnr].flags & MF_STEALTHY;
    hitunit(-1, u, 1, EF_DAMAGE, 0x80, 0, 1, P_DEATH, 0);
    // Stealthy units face the 999 strike only one time in five, all others without a roll. Stealth
    // is read before the first strike lands.
    if (!stealthy || random(100) < 20) hitunit(-1, u, 999, EF_DAMAGE, 0x1080, 0, -1, P_DEATH, 0);
    if (unit[u].hp <= 0) lost++;
  }
  setunitlnr(c.unr, t);
  com[c.cnr].host_order = 0;
  // The commander travels after his squads and always faces both strikes, stealthy or not. He
  // counts among the lost as well.
  travritdeathstrikes(c.unr, true);
  if (unit[c.unr].hp <= 0) lost++;
  if (lost == 0)
    t2msg(c.report, "The journey through the realm of death went unexpectedly well. No one was lost.");
  else
    t2msg(c.report, "%d units were lost during the journey through the realm of death.", lost);
}

int32_t ritbodymark(ritcast &c, int32_t effect) {
  const uint64_t spec = spelldata[c.spell].spec, f = mondata[unit[c.unr].mnr].flags;
  if ((spec & SPEC_UNDEADIMMUNE) && (f & MF_UNDEAD)) return RIT_ENDRESOLUTION;
  // Effect 111 ignores the limit to animals; the undead and inanimate tests apply to all three
  // effects.
  if (effect != 111 && (spec & SPEC_ANIMALSONLY) && !(f & MF_ANIMAL)) return RIT_ENDRESOLUTION;
  if ((spec & SPEC_INANIMATEIMMUNE) && (f & MF_INANIMATE)) return RIT_ENDRESOLUTION;
  if (effect == 23) {
    unit[c.unr].ben2 |= (uint64_t)c.raw;
  } else if (effect == 101) {
    ageunit(c.unr, travritclamp(c.raw), 0);
  } else {
    // Effect 111 turns the years back and adds a third of them as an ability: raw 30 passes -30 to
    // ageunit and 10 to addfx309.
    ageunit(c.unr, travritclamp(-c.raw), 0);
    addfx309(c.unr, travritclamp(c.raw / 3), 0);
  }
  return RIT_GOON;
}

void ritcasterdeath(ritcast &c) { hitunit(-1, c.unr, c.raw, EF_DAMAGE, 0x80, 0, 1, P_DEATH, 0); }

void rittransform(ritcast &c) {
  const char *name = com[c.cnr].name;
  if (isundead(c.unr)) {
    t2msg(c.report, "The transformation did not affect %s's undead body.", name);
    return;
  }
  if (islifeless(c.unr)) {
    t2msg(c.report, "The transformation did not affect %s's inanimate body.", name);
    return;
  }
  const int32_t u = c.unr;
  // The second roll is made only when the first fails, so the outcomes are 80 percent a good form,
  // 16 percent a bad one and 4 percent death.
  if (random(100) < 80) {
    const int32_t t = transformform(transformok, (int32_t)std::size(transformok), c.lnr);
    // The caster keeps his body when no form fits, and only the debug log tells of it.
    if (t < 0) {
      dbgprintf("  no form fits %s in %d\n", name, c.lnr);
      return;
    }
    travritreshape(u, t);
  } else if (random(100) < 80) {
    const int32_t t = transformform(transformbad, (int32_t)std::size(transformbad), c.lnr);
    if (t < 0) {
      dbgprintf("  no failed form fits %s in %d\n", name, c.lnr);
      return;
    }
    unit[u].aff |= AFF_FEEBLEMINDED;
    travritreshape(u, t);
    t2msg(c.report, "%s's transformation went wrong and %s's mind and body was seriously damaged.", name, name);
  } else {
    t2msg(c.report, "%s's transformation went very wrong and %s died during the ritual.", name, name);
    unit[u].aff |= AFF_FEEBLEMINDED | AFF_MUTE | AFF_BLIND | AFF_CRIPPLED;
    damage(u, 999, 0x2000, 0, 0);
  }
}

void ritfeast(ritcast &c) {
  // Counted in units of ten people. With raw 20 a roll of 50 gives (50 + 50) * 20 / 100 = 20,
  // reported as 200 people.
  const int64_t eaten = (int64_t)(dn(100) + 50) * c.raw / 100;
  landrec &l = land[c.lnr];
  const char *name = com[c.cnr].name;
  if (l.population < eaten || eaten < 0) {
    t2msg(c.report, "The where too few people living in %s for the ritual to work.", l.name);
    return;
  }
  l.population = (int16_t)(l.population - eaten);
  const uint64_t spec = spelldata[c.spell].spec;
  // The people are already eaten at this point, so a body the ritual cannot affect still costs the
  // province its population.
  if (susceptibility(c.unr, 2, (uint32_t)spec, (uint32_t)(spec >> 32)) < 1) {
    t2msg(c.report, "%s consumed %d people in a ritual that did not affect %s inanimate body.\n\n", name,
          (int32_t)(10 * eaten), hishers(c.unr));
    return;
  }
  healafflictn(c.unr, 10);
  t2msg(c.report, "%s consumed %d people in a ritual that successfully cured many afflictions.\n\n", name,
        (int32_t)(10 * eaten));
  // Only a caster who was cured runs this risk, one time in four.
  if (random(100) < 25) {
    unit[c.unr].aff |= AFF_CRAVING;
    t2msg(c.report, "%s got a permanent craving for flesh and now needs to eat people in order to stay healthy.",
          name);
  }
}
