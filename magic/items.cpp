/*
 * Puts magic items into a commander's slots, takes them out again, and pays gems in battle. An
 * item's type decides its slot kind, getitem stores it in the first usable slot of that kind, and
 * getiba then merges the flags of what he carries into his unit. getitemf tries getitem first and
 * displaces something only when that reports a full slot. Because getiba only adds flags,
 * removeitem clears the unit's battle status before calling it again.
 */
#include "magic/items.h"
#include <algorithm>
#include "battle/driver.h"
#include "foundation/fatal.h"
#include "game/fxcodes.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_itemreq.h"
#include "game/rules_slots.h"
#include "gamedata/items.h"
#include "magic/unitfx.h"

enum {
  FX_COSTSEYE = 370,  // the bearer loses an eye
  FX_COSTSARM = 371,  // the bearer loses an arm
  // A bit of an item's aff mask: removeitem answers -2 for an item that has it.
  CURSEDITEM = 0x8000,
};

static bool twohanded(int32_t item) { return itemdata[item].type == 2 || itemdata[item].type == 3; }

static int32_t slotkind(int32_t item) {
  switch (itemdata[item].type) {
  case 1: case 2: case 3: case 4: return SK_HAND;
  case 6: return SK_HEAD;
  case 5: return SK_BODY;
  case 7: return SK_FEET;
  default: return SK_MISC;
  }
}

// Slot values outside 1 to ITEMROWS - 1 count as empty, so a nonzero result can index itemdata.
static int32_t carried(int32_t item) { return item > 0 && item < ITEMROWS ? item : 0; }

void getiba(int32_t c) {
  quitif(c >= MAXCOMS, "getiba: bad cnr");
  if (c < 0) return;
  int32_t u = com[c].unr;
  if (u < 0 || u >= MAXUNITS) return;
  unitrec &un = unit[u];
  int32_t eyes = 0, arms = 0;
  for (int16_t it : com[c].items) {
    int32_t item = carried(it);
    if (!item) continue;
    un.ben |= itemdata[item].ben;
    un.ben2 |= itemdata[item].ben2;
    un.aff |= itemdata[item].aff;
    eyes += itemfx(item, FX_COSTSEYE);
    arms += itemfx(item, FX_COSTSARM);
  }
  if (eyes > 0) addunitfx(u, AB_LOSTEYES, eyes, 0);
  if (arms > 0) addunitfx(u, AB_LOSTARMS, arms, 0);
}

// A two-handed weapon is stored in the first of two neighbouring hand slots, and the second stays
// 0. With hand slots 0 and 1 and such a weapon in 0, a one-handed weapon finds 0 taken and 1
// covered, and the answer is -10 - 0 = -10.
int32_t getitem(int32_t c, int32_t item) {
  if (c < 0 || item < 1) return ITEM_REFUSED;
  quitif(item >= ITEMROWS, "getitem: bad item");
  quitif(c >= MAXCOMS, "getitem: bad cnr");
  comrec &cm = com[c];
  int32_t u = cm.unr;
  if (u < 0 || u >= MAXUNITS || !canuseitem(u, item)) return ITEM_REFUSED;
  int32_t kind = slotkind(item);
  bool wide = twohanded(item);
  int32_t first = -1, slot = -1;
  for (int32_t n = 0; n < COMITEMS && slot < 0; n++) {
    if (slotfor(u, -1, n) != kind) continue;
    if (first < 0) first = n;
    if (cm.items[n] > 0) continue;
    // A two-handed weapon covers the hand slot after it.
    if (kind == SK_HAND && n > 0 && slotfor(u, -1, n - 1) == SK_HAND && carried(cm.items[n - 1]) &&
        twohanded(cm.items[n - 1]))
      continue;
    if (wide && !(n + 1 < COMITEMS && slotfor(u, -1, n + 1) == SK_HAND && cm.items[n + 1] <= 0)) continue;
    slot = n;
  }
  if (slot < 0) {
    dbgprintf("cnr %d failed to get %s\n", c, itemdata[item].name);
    // If first is still -1, the unit has no slot of this kind, which is a refusal; first = 3 gives
    // -13.
    return first < 0 ? ITEM_REFUSED : ITEM_SLOTFULL - first;
  }
  cm.items[slot] = (int16_t)item;
  getiba(c);
  dbgprintf(wide ? "cnr %d got twohand %s\n" : "cnr %d got %s\n", c, itemdata[item].name);
  return slot;
}

// The item a new one pushes out of its slot.
static void displace(int32_t c, int32_t slot, int32_t mode) {
  comrec &cm = com[c];
  const unitrec &un = unit[cm.unr];
  int32_t old = cm.items[slot];
  cm.items[slot] = 0;
  if (old <= 0 || mode < 1) return;
  bool ownlab = un.lnr >= 0 && un.lnr < MAXLANDS && land[un.lnr].lab && land[un.lnr].fortowner == un.owner;
  if (mode == 2 || ownlab) puttolab(un.owner, old, 0);
}

int32_t getitemf(int32_t c, int32_t item, int32_t mode) {
  quitif(c < 0 || c >= MAXCOMS, "getitemf: bad cnr");
  int32_t u = com[c].unr;
  if (u < 0 || u >= MAXUNITS) return ITEM_REFUSED;
  int32_t r = getitem(c, item);
  if (r == ITEM_REFUSED || r >= 0) return r;
  // Turns the answer back into a slot: r = -13 gives 3.
  int32_t s = ITEM_SLOTFULL - r;
  if (s > COMITEMS - 1) return ITEM_REFUSED;
  displace(c, s, mode);
  // A two-handed item also covers the next hand slot, so what lies there must leave too.
  if (twohanded(item) && s + 1 < COMITEMS && slotfor(u, -1, s + 1) == SK_HAND) displace(c, s + 1, mode);
  com[c].items[s] = (int16_t)item;
  return s;
}

// The -2 and -3 tests come before the search, so those answers don't tell whether he carries the
// item. Of duplicates only the first goes, and with remove 0 nothing changes.
int32_t removeitem(int32_t c, int32_t item, int32_t remove) {
  if (item < 1 || item >= ITEMROWS || c < 0 || c >= MAXCOMS) return -1;
  comrec &cm = com[c];
  int32_t u = cm.unr;
  if (u < 0 || u >= MAXUNITS) return -1;
  if (itemdata[item].aff & CURSEDITEM) return -2;
  if (unit[u].home == -2) return -3;
  int32_t slot = -1;
  for (int32_t n = 0; n < COMITEMS && slot < 0; n++)
    if (cm.items[n] == item) slot = n;
  if (slot < 0) return -1;
  if (!remove) return 1;
  cm.items[slot] = 0;
  clearbattlestatus(u);
  getiba(c);
  return 1;
}

static bool purse(int32_t c, int32_t p) { return c >= 0 && c < MAXCOMS && p >= 0 && p < NPATHS; }

int32_t battlegems(int32_t c, int32_t p) {
  if (!purse(c, p)) return 0;
  return com[c].gems[p] + com[c].battlefx[p];
}

// With 2 battle-only and 4 carried gems, paying 5 takes 2 and then 3, leaving 0 and 1. An amount
// beyond both is cut to what is there without any report, so compare with battlegems first.
void spendbattlegems(int32_t c, int32_t p, int32_t n) {
  if (!purse(c, p) || n < 1) return;
  comrec &cm = com[c];
  int32_t fromfree = std::min<int32_t>(n, cm.battlefx[p]);
  cm.battlefx[p] = (uint8_t)(cm.battlefx[p] - fromfree);
  int32_t rest = n - fromfree;
  int32_t fromcarried = std::min<int32_t>(rest, std::max<int32_t>(cm.gems[p], 0));
  cm.gems[p] = (int8_t)(cm.gems[p] - fromcarried);
}
