/*
 * Checks whether a unit may use a magic item, reads an ability that another monster type can
 * switch off, and combines an ability over the allied units in a province. The item check goes
 * through the item's effect slots and stops at the first requirement the unit fails.
 */
#include "game/rules_itemreq.h"
#include "game/landunits.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_size.h"
#include "game/rules_slots.h"
#include "game/rules_unitstats.h"
#include "game/unitcounts.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"

namespace {

// 0 when the unit fails the one requirement.
int32_t meets(int32_t unr, uint32_t typeflags, int32_t attr, int32_t v) {
  switch (attr) {
    case FX_FORBIDFLAGS: return (typeflags & (uint32_t)v) == 0;
    case FX_NEEDFLAGS: return (typeflags & (uint32_t)v) == (uint32_t)v;
    // An eye value of -1 still passes; -2 or lower fails.
    case FX_REQEYES: return v < 1 || getunitfx(unr, AB_EYES, 1) >= -1;
    case FX_MAXSIZE: return getsize(unr) <= v;
    case FX_MINSIZE: return getsize(unr) >= v;
    case FX_MINSTR: return getstr(unr) >= v;
    case FX_MINHANDS: return countslots(unr, -1, 1) >= v;
  }
  // Codes that are not requirements pass, because an item's ordinary effects stand in the same
  // slots.
  return 1;
}

}  // namespace

int32_t canuseitem(int32_t unr, int32_t item) {
  if (item < 1 || item >= ITEMROWS || unr < 0 || unr >= MAXUNITS) return 0;
  int32_t mnr = unit[unr].mnr;
  if (mnr < 0 || mnr > MAXMNR) return 0;
  uint32_t typeflags = (uint32_t)mondata[mnr].flags;
  const itemrow &it = itemdata[item];
  for (int32_t i = 0; i < ITEMFX; i++) {
    // An empty slot does not end the list; later slots are still checked.
    if (it.fxid[i] == 0) continue;
    if (!meets(unr, typeflags, it.fxid[i], it.fxval[i])) return 0;
  }
  return 1;
}

int32_t condunitfx(int32_t unr, int32_t attr, int32_t sum) {
  int32_t v = getunitfx(unr, attr, sum);
  if (v == 0) return 0;
  int32_t t = getunitfx(unr, FX_SWITCHEDOFFBY, 0);
  if (t >= 1 && t <= MAXMNR && mc(t, MC_ONMAP, -1, 1, 1) > 0) return 0;
  return v;
}

int32_t landfxsumallied(int32_t lnr, int32_t player, int32_t attr, int32_t sum) {
  int32_t best = 0, total = 0;
  for (int32_t i = firstlandunit(lnr); i >= 0; i = nextlandunit(lnr, i)) {
    const unitrec &u = unit[i];
    if (u.hp <= 0 || u.lnr != lnr || !allied(u.owner, player)) continue;
    int32_t v = getunitfx(i, attr, 1);
    total += v;
    // The best value starts at 0, so negative values can lower the total but never the best.
    if (v > best) best = v;
  }
  return sum ? total : best;
}
