/*
 * Decides whether a commander can forge an item, prices it in gems and turns a confirmed choice
 * into his order. canforge works through nation restriction, path levels and construction
 * research, then the discounts, and publishes the price in the shared forgecost before it looks at
 * uniqueness and the treasury. giveforgeorder calls canforge first and then reads that price, so
 * no other canforge call may come in between.
 */
#include "turn/forging.h"

#include "foundation/fatal.h"
#include "game/items_fx.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_comquery.h"
#include "game/rules_paths.h"
#include "gamedata/general.h"
#include "gamedata/items.h"
#include "host/worldevents.h"
#include "magic/enchantments.h"
#include "turn/orders.h"

// Rewritten only when canforge gets as far as pricing: after 0, -1 or -4 it still holds the
// figures of an earlier call.
int32_t forgecost[2];

namespace {

enum {
  ENCH_FORGEANCIENTS = 20,
  FX_FORGEBONUS = 363,   // counts as this many path levels higher for forging
  FX_FORGEDISCOUNT = 118,  // percent off the gem cost
  SITE_FORGEDISCOUNT = 63,
  FX_GEMREDUCTION = 453,
  FX_NODISCOUNT = 292,
  EV_CHEAPSCHOOL = 79,
  ARTIFACTLEVEL = 4,
  UNFORGEABLE = 5,
};

int32_t cost(int32_t level) { return level <= 0 ? 0 : leveltable(level); }

int32_t atleastone(int32_t c) { return c < 1 ? 1 : c; }

}  // namespace

int32_t canforge(int32_t cnr, int32_t item) {
  if (cnr < 0 || item < 0 || cnr >= MAXCOMS || !isitemrow(item)) return 0;
  const int32_t unr = com[cnr].unr;
  if (unr < 0 || unr >= MAXUNITS) return 0;
  const itemrow &it = itemdata[item];
  const int32_t owner = unit[unr].owner;
  const int32_t lnr = unit[unr].lnr;
  if (owner < 0 || owner >= MAXKINGDOMS) return 0;
  if (itemfx(item, FX_RESTRICTED) != 0 && !itemhasfx(item, FX_RESTRICTED, owner + 100)) return -4;
  const int32_t nodiscount = it.constlevel >= UNFORGEABLE ? 1 : itemfx(item, FX_NODISCOUNT) != 0;
  const bool ancients = findenchally(ENCH_FORGEANCIENTS, -1, owner) >= 0;
  int32_t b = ancients ? 1 : 0;
  int32_t own = getunitfx(unr, FX_FORGEBONUS, 1);
  // The larger of the two bonuses counts, not their sum: the enchantment's 1 and a personal 2 give
  // 2.
  if (own >= b) b = own;
  const int32_t second = itemsecondpath(item);
  int32_t mainlvl = it.mainpath >= 0 ? getpath(cnr, it.mainpath) : 0;
  int32_t seclvl = second >= 0 ? getpath(cnr, second) : 0;
  // The bonus raises a path the commander already has; a path at 0 stays at 0.
  if (mainlvl > 0) mainlvl += b;
  if (seclvl > 0) seclvl += b;
  // Construction research counts at half: an item of constlevel 3 needs research level 6, as 5 / 2
  // gives 2.
  if ((it.mainpath >= 0 && mainlvl < it.mainlevel) || (second >= 0 && seclvl < it.secondarylevel) ||
      research[owner].level[SCHOOL_CONSTRUCTION] / 2 < it.constlevel)
    return -1;
  int32_t c1 = cost(it.mainlevel), c2 = cost(it.secondarylevel);
  int32_t d = getitemfx(cnr, FX_FORGEDISCOUNT, 1);
  if (lnr >= 0 && lnr <= MAXLNR) d += gf2orv(lnr, SITE_FORGEDISCOUNT, 1, 0);
  if (ancients) d += 20;
  if (ggea(EV_CHEAPSCHOOL, -1) == SCHOOL_CONSTRUCTION) d += 20;
  if (d > 80) d = 80;
  const int32_t g = getitemfx(cnr, FX_GEMREDUCTION, 1);
  if (g > 0 && !nodiscount && c1 > 0) {
    if (c2 < 1) {
      c1 = atleastone(c1 - g);
    } else {
      // With two paths the reduction is split and the odd gem goes to the main path: g = 3 takes 2
      // off c1 and 1 off c2.
      c1 = atleastone(c1 - (g + 1) / 2);
      c2 = atleastone(c2 - g / 2);
    }
  }
  if (d > 0 && !nodiscount) {
    // The percentage comes after the flat reduction and rounds down, but not below one gem: at d =
    // 20, 5 gems become 4 and 1 stays 1.
    if (c1 > 0) c1 = atleastone((100 - d) * c1 / 100);
    if (c2 > 0) c2 = atleastone((100 - d) * c2 / 100);
  }
  forgecost[0] = c1;
  forgecost[1] = c2;
  if (it.constlevel > 3 && itemsinplay[item] > 0) return -2;
  const int16_t *gems = kingdom[owner].gems;
  bool mainok = it.mainpath < 0 || it.mainpath >= NGEMS || c1 <= gems[it.mainpath];
  bool secok = second < 0 || second >= NGEMS || c2 <= gems[second];
  return mainok && secok ? 1 : -3;
}

int32_t giveforgeorder(int32_t cnr, int32_t item, int32_t monthly) {
  int32_t r = canforge(cnr, item);
  if (r == -2 || r == -3) return r;
  if (r != 1) return 0;
  const itemrow &it = itemdata[item];
  if (it.mainpath < 0 || it.mainpath >= NGEMS) {
    dbgprintf("giveforgeorder: bad mt0 %d\n", it.mainpath);
    return 0;
  }
  const int32_t owner = unit[com[cnr].unr].owner;
  if (it.constlevel >= ARTIFACTLEVEL && (gameinfo.gflags & GF_ARTRESTRICT) && cfgrs(owner, -1, ARTIFACTLEVEL) > 0)
    return -5;
  comrec &c = com[cnr];
  c.host_order = monthly ? ORD_FORGEMONTHLY : ORD_FORGE;
  c._a1 = item;
  c._a2 = forgecost[0];
  c._a3 = forgecost[1];
  // The gems leave the treasury together with the order, so _a2 and _a3 record what was charged.
  kingdom[owner].gems[it.mainpath] = static_cast<int16_t>(kingdom[owner].gems[it.mainpath] - forgecost[0]);
  const int32_t second = itemsecondpath(item);
  if (second >= 0 && second < NGEMS)
    kingdom[owner].gems[second] = static_cast<int16_t>(kingdom[owner].gems[second] - forgecost[1]);
  return 1;
}
