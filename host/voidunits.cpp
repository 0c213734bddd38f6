/*
 * Rolls void horrors and animated monster types, and adds insanity to a unit in amounts that
 * shrink as its own insanity grows.
 */
#include "host/voidunits.h"

#include "foundation/random.h"
#include "game/fxcodes.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_predicates.h"
#include "game/unitfx.h"

namespace {

enum { FX_VOIDMADNESS = 309, NATT_SANEGODS = 167 };

}  // namespace

int32_t addfx309(int32_t unr, int32_t amount, int32_t mode) {
  if (unr < 0 || unr >= MAXUNITS || unit[unr].mnr <= 0) return 0;
  const unitrec &u = unit[unr];
  if (mode != 1) {
    if (getunitfx(unr, AB_VOIDSANITY, 1) > 0 || ismor50(unr)) return 0;
    if ((u.ben2 & BEN2_PRETENDER) && natattr(u.owner, NATT_SANEGODS) > 0) return 0;
  }
  const int32_t have = getownfx(unr, FX_VOIDMADNESS);
  // An amount of 20 for a unit that has 60 adds 20 / 2 = 10 in mode 0 and 20 / 4 = 5 in mode -1;
  // the return value is 20 both times.
  const int32_t low = mode == -1 ? 25 : 50, high = mode == -1 ? 50 : 75;
  int32_t add = amount;
  if (have >= high)
    add = amount / 4;
  else if (have >= low)
    add = amount / 2;
  if (add < 1) add = 1;
  addunitfx(unr, FX_VOIDMADNESS, add, 1);
  return amount;
}

int32_t voidhorror(int32_t level, int32_t *count) {
  struct horror {
    int32_t from, mnr, die;  // from this level up; die 0 means one
  };
  static const horror horrors[] = {
      {21, 754, 2}, {20, 762, 0}, {17, 754, 0}, {16, 762, 0}, {15, 751, 0}, {14, 754, 4}, {13, 759, 2},
      {12, 750, 3}, {11, 755, 4}, {10, 966, 4}, {9, 752, 5},  {8, 753, 3},  {7, 758, 3},  {6, 757, 4},
  };
  // Rows must stay sorted from the highest level down, as the first that fits is taken: level 18
  // stops at the row for 17 and gives one 754. Levels below 6 match none.
  for (const horror &h : horrors)
    if (level >= h.from) {
      const int32_t n = h.die ? dn(h.die) : 1;
      if (count) *count = n;
      return h.mnr;
    }
  const int32_t n = dn(6);
  if (count) *count = n;
  return 756;
}

int32_t randmanikin(int32_t, int32_t, int32_t chance) {
  static const int32_t greater[] = {314, 718, 1005, 1006, 1093};
  static const int32_t lesser[] = {313, 712, 713, 715, 716, 717};
  // The argument of random must match the length of its array.
  if (random(100) < chance) return greater[random(5)];
  return lesser[random(6)];
}
