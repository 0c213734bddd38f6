/*
 * Works out armour and natural protection separately and joins them in combineprot. wornof
 * collects what a unit wears once, and partprot then adds it up for each body part asked about, so
 * the head, body and overall figures differ only in the parts they average. A negative unit has 0
 * protection, while one beyond the array stops the program.
 */
#include "game/rules_protection.h"
#include "game/fxcodes.h"
#include <algorithm>
#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_armor.h"
#include "game/rules_paths.h"
#include "game/rules_slots.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "game/rules_alliance.h"
#include "game/rules_orvane.h"
#include "game/enchantments.h"
#include "game/items_fx.h"

namespace {

constexpr uint64_t AFF_ARMORDESTROYED = 0x400;
constexpr uint64_t BEN_BARKSKIN = 0x10;
constexpr uint64_t BEN_ARMORPLUS3 = 0x40;
constexpr uint64_t BEN_BERSERK = 0x100;
constexpr uint64_t BEN_STONESKIN = 0x10000;
constexpr uint64_t BEN_IRONSKIN = 0x10000000;
constexpr uint64_t BEN2_EMPOWERED = 0x20000;
constexpr uint32_t WF_NOTMAGIC = 0x200000;

enum {
  FX_ICEPROT = 191,
};
enum { HERO_TOUGH = 6, GODEARTH = 9, EARTH = 3, SCALE_COLD = 2, ARMORSCAN = 10 };

}  // namespace

namespace {

// What every body part's protection is made of: the armours worn, the
// frost's and the spell's additions. Found once for the parts asked together.
struct wornprot {
  int32_t ice = 0, b = 0, n = 0;
  // Only the first n entries are filled; the rest hold no usable value.
  int32_t as[ARMORSCAN];
};

void wornof(int32_t unr, wornprot &w) {
  const unitrec &u = unit[unr];
  if (u.lnr >= 0 && !(u.aff & AFF_ARMORDESTROYED)) {
    int32_t i = getunitfx(unr, FX_ICEPROT, 1);
    // The frost bonus follows the cold scale and turns into a loss in warmth: a value of 2 gives
    // +6 at cold 3 and -6 at cold -3.
    if (i > 0) w.ice = getlandscale(u.lnr, SCALE_COLD) * i;
  }
  w.b = (u.ben & BEN_ARMORPLUS3) ? 3 : 0;
  w.n = getarmors(unr, w.as, ARMORSCAN);
}

int32_t partprot(int32_t unr, const wornprot &w, int32_t part) {
  int32_t sum = 0;
  for (int32_t i = 0; i < w.n; i++) {
    const armorrow &r = armordata[w.as[i]];
    // A whole-body entry protects every part except the shield. The spell's 3 points go on each
    // matching entry, so two armours over one part gain 6.
    for (int32_t j = 0; j < ARMORPROT && r.protpart[j] != AP_END; j++)
      if (r.protpart[j] == part || (r.protpart[j] == AP_WHOLE && part != AP_SHIELD)) sum += r.protval[j] + w.b;
  }
  switch (part) {
    case AP_HEAD: {
      int32_t heads = headsleft(unr);
      // Several heads share the armour, so a sum of 18 on two heads gives 9 each. The frost bonus
      // is added undivided.
      return (heads >= 2 ? sum / heads : sum) + w.ice;
    }
    case AP_BODY:
    case AP_ARM:
    case AP_LEG: return sum + w.ice;
  }
  return sum;
}

}  // namespace

int32_t slotprot(int32_t unr, int32_t part) {
  if (unr < 0) return 0;
  quitif(unr >= MAXUNITS, "slotprot: bad unr");
  wornprot w;
  wornof(unr, w);
  return partprot(unr, w, part);
}

int32_t getnatprot(int32_t unr, uint32_t wflags, uint32_t) {
  quitif(unr >= MAXUNITS, "getnatprot: bad unr");
  if (unr < 0) return 0;
  const unitrec &u = unit[unr];
  if (u.mnr < 0 || u.mnr > MAXMNR) return 0;
  int32_t p = mondata[u.mnr].prot;
  int32_t c = u2c(unr);
  if (c >= 0) {
    p += getpath(c, EARTH);
    if (com[c].heroab == HERO_TOUGH) p += com[c].herolvl / 33;
  }
  if (issacred(unr) && godpath(u.owner, EARTH) >= GODEARTH) p += 5;
  // Only the strongest skin counts, and it fills up to a target with a small minimum gain: iron
  // lifts 8 to 20 and 19 to 22. It must follow the path and hero bonuses, since the gain depends
  // on the total so far; the bonuses below stack on top.
  if (u.ben & BEN_IRONSKIN) p += std::max(20 - p, 3);
  else if (u.ben & BEN_STONESKIN) p += std::max(15 - p, 2);
  else if (u.ben & BEN_BARKSKIN) p += std::max(10 - p, 1);
  if (u.ben2 & BEN2_EMPOWERED) p += 4;
  if (u.ben & BEN_BERSERK) p += std::max(getunitfx(unr, AB_BERSERK, 1), 1);
  p += std::clamp(getunitfx(unr, AB_STONEDEF, 1), 0, 25);
  // Invulnerability is a floor, not an addition, and needs the flag in the weapon's low word.
  if (wflags & WF_NOTMAGIC) p = std::max(p, getunitfx(unr, AB_INVULNERABLE, 0));
  return p;
}

int32_t combineprot(int32_t a, int32_t n) {
  // Armor of the cap or more is the cap: the formula below would lower it.
  if (a >= MAXPROT) return MAXPROT;
  // Natural protection fills a share of the gap to the cap, and the 20 rounds to nearest: armour
  // 20 with natural 10 gives 20 + 220 / 40 = 25.
  return std::min(a + (n * (MAXPROT - a) + 20) / MAXPROT, (int32_t)MAXPROT);
}

int32_t getheadprot(int32_t unr, uint32_t wflags, uint32_t wflagshi) {
  if (unr < 0) return 0;
  return combineprot(slotprot(unr, AP_HEAD), getnatprot(unr, wflags, wflagshi));
}

int32_t getbodyprot(int32_t unr, uint32_t wflags, uint32_t wflagshi) {
  if (unr < 0) return 0;
  quitif(unr >= MAXUNITS, "slotprot: bad unr");
  wornprot w;
  wornof(unr, w);
  // The body weighs double: body 16 with arms and legs 8 each gives 48 / 4 = 12.
  int32_t a = (2 * partprot(unr, w, AP_BODY) + partprot(unr, w, AP_ARM) + partprot(unr, w, AP_LEG)) / 4;
  return combineprot(a, getnatprot(unr, wflags, wflagshi));
}

int32_t getprot(int32_t unr, uint32_t wflags, uint32_t wflagshi) {
  quitif(unr >= MAXUNITS, "getprot: bad unr");
  if (unr < 0) return 0;
  wornprot w;
  wornof(unr, w);
  int32_t body = 2 * partprot(unr, w, AP_BODY) + partprot(unr, w, AP_ARM) + partprot(unr, w, AP_LEG);
  // A unit without a head is averaged over four shares instead of five, so the missing part does
  // not lower the result.
  int32_t a = headsleft(unr) >= 1 ? (body + partprot(unr, w, AP_HEAD)) / 5 : body / 4;
  return combineprot(a, getnatprot(unr, wflags, wflagshi));
}
