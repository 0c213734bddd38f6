/*
 * Prices monster types in gold and resources, and bases a unit's upkeep on the gold price. gmc
 * makes the gold sum, adding leadership, magic, priesthood and spying for a commander, and
 * getgcost blends and rounds its results. The two call each other: gmc hands a shape with a
 * lower-numbered form back to getgcost. Laboratory and temple costs are plain nation attributes
 * with a default.
 */
#include "game/rules_costs.h"
#include "game/fxcodes.h"
#include <algorithm>
#include "foundation/fatal.h"
#include "game/monflags.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_links.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"

namespace {

enum {
  AB_SAILING = 112,  // a sailor leads half again as well
  AB_MAGICBOOST = 118,
  AB_ASSASSIN = 214,
  AB_RESSIZE = 265,
  AB_SEDUCE = 298,
  AB_AUTOHEALER = 354,
  AB_AUTODISHEALER = 355,
};
enum { NA_TEMPLECOST = 133, NA_LABCOST = 134 };


enum { SA_ANYPATH = 50, SA_ELEMENTAL = 51, SA_SORCERY = 52 };
constexpr int32_t MASKPATHS = 8;  // fire .. blood, bit 0x80 << path

int32_t leaderprice(int32_t mnr) {
  uint32_t f3 = mondata[mnr].flags3;
  // The first flag found in this order decides, and a type with none is priced at 30. A good
  // leader who sails costs 60 + 30 = 90.
  int32_t l = f3 & MF3_LDRNONE ? 10 : f3 & MF3_LDRPOOR ? 15 : f3 & MF3_LDRGOOD ? 60 : f3 & MF3_LDREXPERT ? 100
              : f3 & MF3_LDRSUPERIOR ? 150 : 30;
  if (getmonfx(mnr, AB_SAILING) > 0) l += l / 2;
  // A negative value is capped at -2, so it takes off 20 at most.
  l += 10 * std::max(getmonfx(mnr, AB_INSPIRATIONAL), -2);
  return l;
}

// Path levels 0..8 of a type with every certain random path put where the
// reckoning wants it: on the strongest path when optimistic, else the weakest.
void typepaths(int32_t mnr, int32_t optimistic, int32_t lvl[NPATHS]) {
  for (int32_t p = 0; p < NPATHS; p++) lvl[p] = 0;
  // Fixed levels go in first, because the random picks below compare the paths by them.
  for (int32_t i = 0; i < SPELLABROWS && spellab[i].mnr >= 0; i++)
    if (spellab[i].mnr == mnr && spellab[i].key >= 0 && spellab[i].key < NPATHS)
      lvl[spellab[i].key] += (int16_t)spellab[i].value;
  for (int32_t i = 0; i < SPELLABROWS && spellab[i].mnr >= 0; i++) {
    const spellabrow &r = spellab[i];
    if (r.mnr != mnr) continue;
    int32_t v = (int16_t)r.value;
    int32_t mask, chance;
    if (r.key == SA_ANYPATH || r.key == SA_ELEMENTAL || r.key == SA_SORCERY) {
      // Bit p of the mask stands for path p: the low four bits are the elemental paths, the high
      // four the sorcery ones. The value here is a number of certain levels, hence the 100 percent
      // for each.
      mask = r.key == SA_ANYPATH ? 0xff : r.key == SA_ELEMENTAL ? 0x0f : 0xf0;
      chance = v * 100;
    } else if (r.key >= SA_MASK) {
      // Shifting by 7 brings the key's path bits down to 0..7: 0x180 becomes 3, paths 0 and 1.
      mask = (r.key >> 7) & 0xff;
      chance = v;
    } else {
      continue;
    }
    // A pick below 100 percent isn't certain and adds nothing, even when optimistic.
    if (chance < 100) continue;
    int32_t best = -1;
    for (int32_t p = 0; p < MASKPATHS; p++) {
      if (!(mask & (1 << p))) continue;
      if (best < 0 || (optimistic ? lvl[p] > lvl[best] : lvl[p] < lvl[best])) best = p;
    }
    // All whole hundreds go to one path: 250 adds 2 levels. Ties fall to the lower path, and later
    // rows already see this gain, so row order can change the outcome.
    if (best >= 0) lvl[best] += chance / 100;
  }
}

int32_t magicprice(int32_t mnr, const int32_t lvl[NPATHS]) {
  static const int32_t top[6] = {0, 30, 90, 150, 210, 270};
  static const int32_t other[6] = {0, 20, 60, 100, 140, 180};
  int32_t best = 0;
  for (int32_t p = 1; p < 8; p++)
    if (lvl[p] > lvl[best]) best = p;
  if (lvl[best] <= 0) return 0;
  auto step = [](int32_t l) { return std::clamp(l, 0, 5); };
  // The best path is paid from top, the others from other, with levels above 5 priced as 5. Levels
  // 3 and 1 give 150 + 20 = 170. Priest levels, in lvl[8], are left to gmc.
  int32_t m = top[step(lvl[best])];
  for (int32_t p = 0; p < 8; p++)
    if (p != best) m += other[step(lvl[p])];
  int32_t f = getmonfx(mnr, AB_MAGICBOOST);
  if (f > 0) m += m * f / 100;
  if (m > 0) m += 5 * std::max(getmonfx(mnr, AB_RESEARCHBONUS), -1);
  return m;
}

int32_t spyprice(int32_t mnr) {
  int32_t s = 0;
  if (getmonfx(mnr, AB_SPY) > 0) s = 40;
  if (getmonfx(mnr, AB_ASSASSIN) > 0) s += 40;
  if (getmonfx(mnr, AB_SEDUCE) > 0) s += 60;
  return s;
}

}  // namespace

int32_t gmc(int32_t mnr, int32_t ascom, int32_t optimistic) {
  if (mnr < 0) return 0;
  quitif(mnr > MAXMNR, "gmc");
  const monrow &m = mondata[mnr];
  // A shape is priced by its lower-numbered form.
  int32_t r = getmonfx(mnr, AB_SHAPECHANGE);
  // Only a lower number is followed, so two shapes that name each other can't recurse forever. The
  // price comes back already blended and rounded, and optimistic no longer matters.
  if (r > 0 && r < mnr) return getgcost(r, ascom);
  int32_t g = m.gcost;
  // A table value below 5000 is the final price. Above that, 10000 is an offset marking a price to
  // be reckoned: 10020 starts from a base of 20.
  if (g < 5000) return g;
  int32_t cost = g - 10000;
  int32_t l = 0, mg = 0, pr = 0, spy = 0;
  if (ascom) {
    l = leaderprice(mnr);
    int32_t lvl[NPATHS];
    typepaths(mnr, optimistic, lvl);
    mg = magicprice(mnr, lvl);
    static const int32_t priest[5] = {0, 20, 40, 80, 140};
    if (lvl[8] > 0) pr = priest[std::min(lvl[8], 4)];
    spy = spyprice(mnr);
    // The strongest quality counts whole, the others half.
    int32_t q[4] = {l, mg, pr, spy};
    int32_t top = 0;
    for (int32_t i = 1; i < 4; i++)
      if (q[i] > q[top]) top = i;
    // With leadership 60, magic 170, priesthood 20 and no spying, 170 + 30 + 10 = 210 is added to
    // the base.
    for (int32_t i = 0; i < 4; i++) cost += i == top ? q[i] : q[i] / 2;
    if (getmonfx(mnr, AB_AUTOHEALER) > 0) cost += 50;
    if (getmonfx(mnr, AB_AUTODISHEALER) > 0) cost += 20;
    if (m.flags & MF_STEALTHY) cost += 5;
  }
  if (m.flags & MF_MOUNTED) cost += 15;
  // The percentages apply in turn and round down each time: 50 becomes 65 for a holy type, then 58
  // if it is also slow to recruit.
  if (m.flags & MF_HOLY) cost = cost * 130 / 100;
  if (m.flags & MF_SLOWREC) cost = cost * 90 / 100;
  dbgprintf2("cost for %s: ldr%d magic%d priest%d spy%d = %d\n", m.name, l, mg, pr, spy, cost);
  return std::max(cost, 0);
}

int32_t getgcost(int32_t mnr, int32_t ascom) {
  if (ascom) {
    // The optimistic price weighs three quarters: 100 and 150 give 137, cut to 135.
    int32_t c = (gmc(mnr, 1, 0) + 3 * gmc(mnr, 1, 1)) / 4;
    return c - c % 5;
  }
  int32_t c = gmc(mnr, 0, 0);
  return c <= 30 ? c : c - c % 5;
}

int32_t getrescost(int32_t mnr) {
  if (mnr < 0 || mnr > MAXMNR) return 0;
  const monrow &m = mondata[mnr];
  // A positive ability value replaces the type's size in the equipment cost only.
  int32_t s = getmonfx(mnr, AB_RESSIZE);
  if (s < 1) s = m.size;
  int32_t sum = 0;
  for (int32_t i = 0; i < MONWEAPONS && m.weapons[i]; i++)
    if (m.weapons[i] > 0 && m.weapons[i] < WEAPONROWS) sum += weapondata[m.weapons[i]].rcost;
  for (int32_t i = 0; i < MONARMORS && m.armors[i]; i++)
    if (m.armors[i] > 0 && m.armors[i] < ARMORROWS) sum += armordata[m.armors[i]].rcost;
  // Equipment counts by size, half of it per point: size 2 with a sum of 10 adds 10, size 3 adds
  // 15.
  return std::max(m.rcost + s * sum * 50 / 100, 0);
}

int32_t getupkeep(int32_t unr) {
  if (unr < 0) return 0;
  quitif(unr >= MAXUNITS, "getupkeep: bad unr");
  const unitrec &u = unit[unr];
  if (u.mnr < 0 || u.mnr > MAXMNR) return 0;
  if ((u.ben & BEN_PROPHET) || (u.ben2 & BEN2_PRETENDER) || u.home == -2) return 0;
  int32_t c = getgcost(u.mnr, u2c(unr) >= 0);
  // Halved after rounding, so this value needn't be a multiple of 5.
  if (mondata[u.mnr].flags & MF_HOLY) c /= 2;
  return c;
}

int32_t getlabcost(int32_t nation) { return getnatattr(nation, NA_LABCOST, 500, 0); }

int32_t gettemplecost(int32_t nation) { return getnatattr(nation, NA_TEMPLECOST, 400, 0); }
