/*
 * Adds up hit points, combat values, protection and a few abilities into one number. The order of
 * the steps matters, because each doubling covers just what was summed before it.
 */
#include "game/unitstr.h"
#include "game/fxcodes.h"
#include <algorithm>
#include "foundation/fatal.h"
#include "game/monflags.h"
#include "game/records_unit.h"
#include "game/rules_protection.h"
#include "gamedata/monsters.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "game/rules_alliance.h"
#include "game/rules_orvane.h"
#include "game/enchantments.h"
#include "game/items_fx.h"
#include "game/rules_combat.h"
#include "game/rules_hp.h"

namespace {
enum { FX_FEAR = 183, FX_FIRESHIELD = 163, FX_AWE = 105 };
constexpr uint32_t WF_NOTMAGIC = 0x200000;
}  // namespace

int32_t unitstr(int32_t unr) {
  if (unr < 0) return 0;
  quitif(unr >= MAXUNITS, "unitstr: bad unr");
  const unitrec &u = unit[unr];
  int32_t h = u.hp;
  // Attack and defence each add twice their excess over 10: 10 hit points, attack 12 and defence
  // 11 give 10 + 4 + 2 = 16.
  int32_t s = h + 2 * getatt(unr) - 20 + 2 * getdef(unr, DEF_ARMED) - 20;
  if (u.mnr >= 0 && u.mnr <= MAXMNR && (mondata[u.mnr].flags & MF_ETHEREAL)) s *= 2;
  if (getregen(unr) > 0) s += h;
  s += getunitfx(unr, FX_FEAR, 1);
  int32_t p = getprot(unr, WF_NOTMAGIC, 0);
  s += p - 10;
  if (p >= 18) s += h;
  // From 25 on, both protection steps apply, so the hit points added for 18 are doubled too.
  if (p >= 25) s *= 2;
  if (getunitfx(unr, FX_FIRESHIELD, 1) > 0) s += h / 3;
  if (getunitfx(unr, FX_AWE, 1) > 0) s += h / 3;
  if (getunitfx(unr, AB_HEATAURA, 1) + getunitfx(unr, AB_COLDAURA, 1) > 0) s += h / 3;
  return std::max(s, 5);
}
