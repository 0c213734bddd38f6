/*
 * Derives how long a type lives, stretches that by a commander's magic, and grades a unit's age
 * against the result. montypeage is the base of it all: unitlifespan builds on it, oldage compares
 * the unit's age with unitlifespan, and startage scales a new unit's age by the type's span. Ages
 * are whole years, with fractions cut off at each division.
 */
#include "game/rules_ages.h"
#include "game/fxcodes.h"
#include "game/records_numbers.h"
#include <algorithm>
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/monflags.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_montypes.h"
#include "game/rules_paths.h"
#include "gamedata/monsters.h"

namespace {

enum {
  AB_STARTAGE = 285,
  AB_OLDER = 286,
  AB_RANDOMAGE = 317,
};

}  // namespace

int32_t montypeage(int32_t mnr) {
  if (mnr < 0 || mnr > MAXMNR) return 0;
  const monrow &m = mondata[mnr];
  uint64_t f = m.flags;
  int32_t a = getmonfx(mnr, AB_MAXAGE);
  // A stated maximum age replaces the guess by kind, and the first matching kind wins, so an
  // undead demon counts as a demon. An animal of size 3 gets 21 years with mr 5 and 45 with mr 6.
  if (a < 1) {
    if (f & MF_DEMON)
      a = 1000;
    else if (f & MF_UNDEAD)
      a = f & MF_ETHEREAL ? 1000 : 500;
    else if (f & MF_INANIMATE)
      a = 400 * m.size;
    else if (f & MF_ETHEREAL)
      a = 150;
    else if (f & MF_HEAL)
      a = 90;
    else if (f & MF_ANIMAL)
      a = (m.mr > 5 ? 15 : 7) * m.size;
    else
      a = 50;
  }
  if (f & MF_COLDBLOOD) a += a / 2;
  // Comes after the cold-blooded half is added, and only raises the span: a longer-lived form
  // keeps its own.
  if (isgodform(mnr)) a = std::max(a, m.size < 5 ? 500 : 1000);
  return a;
}

int32_t unitlifespan(int32_t unr) {
  if (unr < 0) return 0;
  quitif(unr >= MAXUNITS, "unitlifespan: bad unr");
  int32_t mnr = unit[unr].mnr;
  if (mnr < 0 || mnr > MAXMNR) return 0;
  int32_t l = montypeage(mnr);
  int32_t c = u2c(unr);
  if (c < 0) return l;
  uint64_t f = mondata[mnr].flags;
  // The undying kinds live on by the path that sustains them.
  if (f & MF_UNDEAD) return l + getpath(c, P_DEATH) * l / 2;
  if (f & MF_DEMON) return l + getpath(c, P_BLOOD) * l / 2;
  if (f & MF_INANIMATE) return l + getpath(c, P_EARTH) * l / 2;
  // Only the type's regeneration is asked, not the unit's own slots or items. The doubling comes
  // first, so the nature bonus grows with it.
  int32_t l2 = getmonfx(mnr, AB_REGENERATION) > 0 ? 2 * l : l;
  int32_t v = l2 + getpath(c, P_NATURE) * l2 / 2;
  // Each fire level costs 1 to 5 years. A span of 50 with nature 2 becomes 100, the step is then
  // 5, and fire 3 brings it down to 85.
  int32_t step = std::max(std::min(v, 100) / 20, 1);
  return v - getpath(c, P_FIRE) * step;
}

int32_t oldage(int32_t unr) {
  if (unr < 0) return 0;
  int32_t l = unitlifespan(unr);
  int32_t a = unit[unr].age;
  // With a span of 50 the levels begin at 50, 60, 70, 80, 100 and 150 years.
  if (a < l) return 0;
  if (a >= 3 * l) return 6;
  if (a >= 2 * l) return 5;
  double fa = a, fl = l;
  if (fa >= 1.6 * fl) return 4;
  if (fa >= 1.4 * fl) return 3;
  if (fa >= 1.2 * fl) return 2;
  return 1;
}

int32_t startage(int32_t mnr) {
  if (mnr < 0) return 20;
  quitif(mnr > MAXMNR, "startage: bad mnr");
  int32_t a = montypeage(mnr);
  int32_t age = a > 10 ? a / 3 + 4 : a / 3 + 1;
  // Mages and priests are trained for years before they serve.
  int32_t x = getsa(mnr, SA_SUMNOHOLY), y = getsa(mnr, P_HOLY);
  if (a >= 400) {
    int32_t m = std::min(a, 750);
    age += std::max(x * m / 12, y * m / 8);
  } else if (a >= 200) {
    age += std::max(x * a / 9, y * a / 6);
  } else {
    // Spans below 40 count as 40. For a span of 50, x of 2 gives 14 years and y of 3 gives 30;
    // only the larger is added, to the 20 from above.
    int32_t m = std::max(a, 40);
    age += std::max(x * m / 7, y * m / 5);
  }
  uint32_t f3 = mondata[mnr].flags3;
  int32_t span = std::min(a, 100);
  if (f3 & MF3_LDRGOOD)
    age += span / 10;
  else if (f3 & MF3_LDREXPERT)
    age += span / 5;
  else if (f3 & MF3_LDRSUPERIOR)
    age += span / 2;
  age += getmonfx(mnr, AB_OLDER);
  int32_t r = getmonfx(mnr, AB_RANDOMAGE);
  if (r >= 1) age += drn(r);
  // A fixed age discards all the sums above, yet is read after the random draw, so that draw is
  // still spent. 0 means none is set, and a negative value gives age 0.
  int32_t fixed = getmonfx(mnr, AB_STARTAGE);
  if (fixed != 0) return std::max(fixed, 0);
  return age;
}
