// The item slot rules when a commander's body changes.
#include "battle/aftermath.h"

#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_slots.h"
#include "gamedata/items.h"
#include "magic/items.h"

namespace {

// The mask's low word, sign-extended as the status words take it.
uint64_t lowmask(uint64_t m) { return (uint64_t)(int64_t)(int32_t)(uint32_t)m; }

bool twohanded(int32_t item) { return item > 0 && (itemdata[item].type == 2 || itemdata[item].type == 3); }

// Why the item in slot i does not belong there, 0 when it does.
int32_t badcode(int32_t unr, const comrec &c, int32_t i) {
  // The item number indexes the table unchecked here, so the slot must hold a valid item; eir
  // filters out empty and out-of-range numbers before it calls.
  int32_t k = slotfor(unr, -1, i), t = itemdata[c.items[i]].type;
  switch (k) {
    case SK_NONE: return 1;
    case SK_HAND:
      if (t < 1 || t > 4) return 2;
      // Only the slot before is looked at, so of a two-handed item and its neighbour the later one
      // has to go. If eir has just emptied the earlier slot, it reads 0 and the later item may
      // stay.
      if (i > 0 && slotfor(unr, -1, i - 1) == SK_HAND) {
        quitif(c.items[i - 1] < 0, "bad magic item");
        if (twohanded(c.items[i - 1])) return 3;
      }
      return 0;
    case SK_HEAD: return t == 6 ? 0 : 4;
    case SK_BODY: return t == 5 ? 0 : 5;
    case SK_FEET: return t == 7 ? 0 : 6;
    case SK_MISC: return t == 8 ? 0 : 7;
    default: return 1;
  }
}

int32_t emptymisc(int32_t unr, const comrec &c) {
  for (int32_t j = 0; j < COMITEMS; j++)
    if (c.items[j] == 0 && slotfor(unr, -1, j) == SK_MISC) return j;
  return -1;
}

// An item that fits nowhere any more.
void misplaced(int32_t unr, int32_t item, int32_t mode) {
  const unitrec &u = unit[unr];
  // Mode 2 stores the item only when the unit's owner also holds the fort of a land with a lab.
  if (mode == 1) {
    dropitem(item, u.owner);
  } else if (mode == 2 && u.lnr >= 0 && u.lnr < MAXLANDS && land[u.lnr].lab && land[u.lnr].fortowner == u.owner) {
    puttolab(u.owner, item, 0);
  }
}

}  // namespace

void removeitemflags(int32_t cnr, int32_t item) {
  if (cnr < 0 || cnr >= MAXCOMS || item <= 0 || item >= ITEMROWS) return;
  int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS) return;
  unit[u].ben &= ~lowmask(itemdata[item].ben);
  unit[u].ben2 &= ~lowmask(itemdata[item].ben2);
}

// Works in two passes: misfits are first collected and their slots emptied, then offered back
// through getitem, so an item can take a slot that another misfit has just left.
void eir(int32_t unr, int32_t mode) {
  if (unr < 0 || unr >= MAXUNITS) return;
  int32_t cnr = u2c(unr);
  if (cnr < 0 || unit[unr].lnr < 0) return;
  comrec &c = com[cnr];
  int32_t taken[COMITEMS], ntaken = 0;
  for (int32_t i = 0; i < COMITEMS; i++) {
    int32_t item = c.items[i];
    if (item <= 0 || item >= ITEMROWS) continue;
    int32_t bad = badcode(unr, c, i);
    dbgprintf2("eir: mi %s, bad %d\n", itemdata[item].name, bad);
    if (bad == 0) continue;
    // A miscellaneous item that merely sits in the wrong slot moves directly and keeps its flags,
    // since the commander still carries it.
    int32_t j = itemdata[item].type == 8 ? emptymisc(unr, c) : -1;
    if (j >= 0) {
      dbgprintf("move misc item %s (%d -> %d)\n", itemdata[item].name, i, j);
      c.items[j] = (int16_t)item;
      c.items[i] = 0;
      continue;
    }
    c.items[i] = 0;
    removeitemflags(cnr, item);
    dbgprintf("Item violation %d (a%d it%d)\n", bad, i, slotfor(unr, -1, i));
    taken[ntaken++] = item;
  }
  // A negative result from getitem means that no slot took the item, and mode then decides where
  // it goes.
  for (int32_t k = 0; k < ntaken; k++)
    if (getitem(cnr, taken[k]) < 0) misplaced(unr, taken[k], mode);
  getiba(cnr);
}
