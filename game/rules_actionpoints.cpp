/*
 * Works out a unit's action points and encumbrance by starting from its type's value and applying
 * armor, age, afflictions, climate and sea terms in turn. Both functions take their facts about
 * the unit from one statunit and share armorenc and seacurrent. The order of steps matters,
 * because additions are mixed with integer divisions that round toward 0.
 */
#include "game/rules_actionpoints.h"
#include <algorithm>
#include "foundation/fatal.h"
#include "game/enchantments.h"
#include "game/monflags.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "game/rules_abilities.h"
#include "game/rules_ages.h"
#include "game/rules_armor.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_statterms.h"
#include "gamedata/weapons.h"
#include "game/rules_dump.h"

namespace {

enum { H_SPEED = 8, H_ENDURANCE = 11 };

int32_t armorenc(int32_t unr) {
  int32_t e = 0, as[10];
  // The 10 is the size of as, and only the n entries that getarmors reports are read.
  const int32_t n = getarmors(unr, as, 10);
  for (int32_t i = 0; i < n; i++) e += armordata[as[i]].enc;
  return e;
}

// +1 for the owner of the sea current in a province, -1 for anyone else, 0 without one.
int32_t seacurrent(int32_t e, int32_t owner) {
  if (e < 0) return 0;
  return ench[e].eowner == owner ? 1 : -1;
}

// Heat and cold beyond what the unit resists weigh it down.
int32_t climateenc(int32_t unr, int32_t c, bool typeenc) {
  // Only the two extremes of the scale count: 3 asks for cold resistance, -3 for fire resistance.
  int32_t res;
  if (c == 3)
    res = getunitfx(unr, AB_COLDRES, 1);
  else if (c == -3)
    res = getunitfx(unr, AB_FIRERES, 1);
  else
    return 0;
  if (!typeenc) return 0;
  // Resistance below 1 costs 2, from 1 to 4 costs 1, and 5 or more costs nothing. A type with no
  // encumbrance of its own has already left with 0.
  return res < 1 ? 2 : res <= 4 ? 1 : 0;
}

}  // namespace

int32_t getmaxap(int32_t unr, int16_t battle) {
  if (unr < 0) return 0;
  quitif(unr >= MAXUNITS, "getmaxap: bad unr");
  quitif(unit[unr].mnr < 0 || unit[unr].mnr > MAXMNR, "getmaxap: bad m");
  statunit s = statunitof(unr);
  const unitrec &u = *s.u;
  int32_t ap = s.m->ap;
  if (!(s.m->flags & MF_MOUNTED)) ap -= armorenc(unr);
  int32_t a = oldage(unr);
  // Each old-age level takes a twentieth of what armor left: 12 points at level 5 lose 5 * 12 / 20
  // = 3.
  if (a > 0) ap -= a * ap / 20;
  ap += climatepowers(s);
  if (u.ben2 & UB_BEN2_FURY) ap += 4;
  if (u.ben & UB_BEN_SAPPED) ap -= ap / 4;
  // The halvings stack and round down each time: 15 points with both this and a limp go to 7 and
  // then 3.
  if (u.aff & UB_AFF_HALVED) ap /= 2;
  if (u.aff & AFF_LIMP) ap /= 2;
  if ((u.aff & AFF_BLIND) && getunitfx(unr, AB_SEESALL, 1) <= 0) ap /= 2;
  if (battle) {
    ap += hero(s, H_SPEED) * ap / 200;
    // Quickness shuts out the sacred bonus, so the two never multiply.
    if (u.ben & UB_BEN_QUICK)
      ap *= 2;
    else if (issacred(unr) && godpath(u.owner, 2) >= 9)
      ap = ap * 3 / 2;
    if (u.aff & UB_AFF_BATTLEWOUND) ap /= 2;
  }
  if (s.sea) {
    if (landlubber(s)) ap /= 2;
    // Added after the halving, so the current counts in full: 12 points become 6 for a landlubber,
    // then 10 in his own current or 2 in another's.
    ap += 4 * seacurrent(findench(EN_SEACURRENT, s.p, -1), u.owner);
  }
  // Overrides everything above, bonuses included.
  if (u.aff & AFF_CRIPPLED) return 2;
  return std::max(ap, 2);
}

int32_t getenc(int32_t unr, int16_t battle) {
  bug3(unr < 0 || unr > highestunit, "getenc: bad unr", unr);
  quitif(unit[unr].mnr < 0, "getenc: bad m");
  statunit s = statunitof(unr);
  const unitrec &u = *s.u;
  int32_t e = s.m->enc;
  // Armor of 4 adds 8 in battle, 4 on the map on foot and 0 on the map when mounted.
  int32_t k = battle ? 2 : s.m->flags & MF_MOUNTED ? 0 : 1;
  // On the map a type without encumbrance stays at 0 whatever its armor, age or wounds.
  if (!battle && e == 0) return 0;
  e += k * armorenc(unr);
  int32_t c = s.p >= 0 ? getlandscale(s.p, SC_COLD) : 0;
  // Cold of 0, 1, 2 and 3 adds 1, 4, 7 and 10; warmth adds nothing.
  if ((s.m->flags & MF_COLDBLOOD) && s.p >= 0 && c >= 0) e += 3 * c + 1;
  if (s.heroab == H_ENDURANCE) e += 3;
  e += oldage(unr);
  if (u.aff & AFF_CHESTWOUND) e += 5;
  if (u.xp >= 200) e -= 1;
  // Without a province there is no climate, sea or swamp to add.
  if (s.p < 0) return std::max(e, 0);
  if (!s.sea) e += climateenc(unr, c, s.m->enc > 0);
  if (s.sea) {
    e += landlubber(s) ? 1 : -1;
    // The current is cast on a province; a global one would count everywhere.
    int32_t cur = findench(EN_SEACURRENT, -1, -1);
    if (cur < 0) cur = findench(EN_SEACURRENT, s.p, -1);
    e -= 2 * seacurrent(cur, u.owner);
  }
  if (swampy(s)) e += 2;
  return std::max(e, 0);
}
