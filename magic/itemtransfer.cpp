/*
 * Moves one magic item from a commander or a laboratory to the laboratory, to another commander,
 * or out of the game. itemsourceof first checks and describes where the item lies, and the other
 * entry points act on that description. itemtocom is the involved one: it may swap the new item
 * against one the taker holds, and it works as a transaction, saving both commanders and the
 * laboratory first and writing them back if either item ends up without a place.
 */
#include "magic/itemtransfer.h"

#include <cstdio>
#include <cstring>

#include "battle/aftermath.h"
#include "battle/driver.h"
#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "gamedata/items.h"
#include "magic/items.h"
#include "turn/orders.h"

namespace itemtransfer_file {
namespace {

bool labprovince(int32_t lnr, int32_t owner) { return land[lnr].lab > 0 && land[lnr].fortowner == owner; }

// What a transfer may change of a commander: his items and what they give his body.
struct comstate {
  // Negative when the giver is the laboratory; restorecom then does nothing, as the laboratory's
  // items are saved separately in itemtocom.
  int32_t cnr;
  int16_t items[COMITEMS];
  uint64_t aff, ben, ben2;
  uint16_t fxid[4];
  int16_t fxval[4];
};

comstate savecom(int32_t c) {
  comstate s{};
  s.cnr = c;
  if (c < 0) return s;
  const unitrec &u = unit[com[c].unr];
  memcpy(s.items, com[c].items, sizeof s.items);
  s.aff = u.aff, s.ben = u.ben, s.ben2 = u.ben2;
  memcpy(s.fxid, u.fxid, sizeof s.fxid);
  memcpy(s.fxval, u.fxval, sizeof s.fxval);
  return s;
}

void restorecom(const comstate &s) {
  if (s.cnr < 0) return;
  unitrec &u = unit[com[s.cnr].unr];
  memcpy(com[s.cnr].items, s.items, sizeof s.items);
  u.aff = s.aff, u.ben = s.ben, u.ben2 = s.ben2;
  memcpy(u.fxid, s.fxid, sizeof s.fxid);
  memcpy(u.fxval, s.fxval, sizeof s.fxval);
}

// getitem's answer for a kind whose slots are all full: the first of them, else -1.
int32_t fullslot(int32_t r) {
  if (r == ITEM_REFUSED || r > ITEM_SLOTFULL || r <= int32_t{ITEM_SLOTFULL} - int32_t{COMITEMS}) return -1;
  return ITEM_SLOTFULL - r;
}

}  // namespace
}  // namespace itemtransfer_file


// A negative c means the laboratory of whoever owns the fort in lnr. The lab field is filled in
// only for a commander, and stays 0 when the source is the laboratory itself.
itemsource itemsourceof(int32_t c, int32_t lnr, int32_t slot) {
  using namespace itemtransfer_file;
  quitif(lnr < 1 || lnr > MAXLNR, "giveitem: bad lnr");
  quitif(c >= MAXCOMS, "giveitem: bad cnr");
  quitif(slot < 0 || (c >= 0 && slot >= COMITEMS) || (c < 0 && slot >= LABITEMS), "giveitem: bad eqnr");
  itemsource s{c < 0 ? -1 : c, lnr, slot, -1, 0, 0};
  if (s.cnr >= 0) {
    const int32_t u = com[s.cnr].unr;
    quitif(u < 0 || u >= MAXUNITS, "giveitem: bad unr");
    s.owner = unit[u].owner;
    s.item = com[s.cnr].items[slot];
    s.lab = s.owner >= 0 && labprovince(lnr, s.owner);
  } else {
    s.owner = land[lnr].fortowner;
    if (s.owner >= 0 && s.owner < MAXKINGDOMS) s.item = kingdom[s.owner].labitems[slot];
  }
  // An unusable item number becomes 0, which the functions below answer with GIVE_NOTHING. A
  // laboratory without a valid owner also keeps item 0, so emptysource doesn't index kingdom with
  // a bad owner.
  if (s.item < 0 || s.item >= ITEMROWS) s.item = 0;
  return s;
}

// A commander's flags must be rebuilt after the slot is emptied, as getiba can't take away what
// the item gave; a laboratory slot needs only the 0.
static void emptysource(const itemsource &s) {
  using namespace itemtransfer_file;
  if (s.cnr < 0) {
    kingdom[s.owner].labitems[s.slot] = 0;
    return;
  }
  com[s.cnr].items[s.slot] = 0;
  clearbattlestatus(com[s.cnr].unr);
  getiba(s.cnr);
}

int32_t itemtolab(const itemsource &s) {
  using namespace itemtransfer_file;
  if (!s.item) return GIVE_NOTHING;
  // The source is emptied only after the laboratory has accepted the item, so a failed put leaves
  // it with the commander. An item already in the laboratory stays put.
  if (s.cnr >= 0 && puttolab(s.owner, s.item, 0) >= 0) emptysource(s);
  return GIVE_DONE;
}

int32_t throwitem(const itemsource &s) {
  using namespace itemtransfer_file;
  if (!s.item) return GIVE_NOTHING;
  emptysource(s);
  return GIVE_DONE;
}

int32_t itemtocom(const itemsource &s, int32_t t, char *why, int32_t whysize) {
  using namespace itemtransfer_file;
  if (why && whysize > 0) why[0] = 0;
  if (!s.item || t < 0 || t >= MAXCOMS || t == s.cnr || com[t].unr < 0) return GIVE_NOTHING;
  const int32_t item = s.item;
  // These copies must be taken before rho and the first removal, or the undo below would bring
  // back a half-changed state.
  const comstate giver = savecom(s.cnr), taker = savecom(t);
  int16_t pool[LABITEMS];
  memcpy(pool, kingdom[s.owner].labitems, sizeof pool);
  // Each of the three exits from here on calls reapply(t).
  rho(t);
  if (s.cnr >= 0) {
    if (removeitem(s.cnr, item, 1) != 1) {
      reapply(t);
      return GIVE_NOTHING;
    }
  } else {
    kingdom[s.owner].labitems[s.slot] = 0;
  }
  int32_t r = getitem(t, item), rest = 0;
  const int32_t full = fullslot(r);
  if (full >= 0) {
    rest = com[t].items[full];
    // If the taker's item can't be removed, rest becomes 0 and the second getitem runs with the
    // slot still occupied.
    if (removeitem(t, rest, 1) == 1)
      dbgprintf("rest %d from slot %d on cnr %d\n", rest, full, t);
    else
      rest = 0;
    r = getitem(t, item);
  }
  // From here placed means that the item has some holder, not that the taker has it: the giver and
  // then the laboratory are tried as well.
  bool placed = r >= 0;
  if (!placed && s.cnr >= 0) {
    r = getitem(s.cnr, item);
    dbgprintf("give item back to com, r=%d\n", r);
    placed = r >= 0;
  }
  if (!placed && labprovince(s.lnr, s.owner)) {
    r = puttolab(s.owner, item, 0);
    dbgprintf("put item back in lab, r=%d\n", r);
    placed = r >= 0;
  }
  bool restplaced = rest == 0;
  if (rest) {
    // The displaced item goes to the giving side first, then back to the taker, then to the
    // laboratory if the giver stands at his own. For example, getitem answers -10, item 12 leaves
    // the taker's slot 0, the new item moves in, and 12 is offered to the giver.
    r = s.cnr >= 0 ? getitem(s.cnr, rest) : puttolab(s.owner, rest, 0);
    dbgprintf("%d got rest %d, r=%d\n", s.cnr, rest, r);
    if (r < 0) {
      r = getitem(t, rest);
      dbgprintf("%d got back rest %d, r=%d\n", t, rest, r);
    }
    if (r < 0 && s.lab) {
      r = puttolab(s.owner, rest, 0);
      dbgprintf("put rest in lab %d, r=%d\n", rest, r);
    }
    restplaced = r >= 0;
  }
  if (!placed || !restplaced) {
    // Nothing may be lost: every table goes back to what it was.
    restorecom(giver);
    restorecom(taker);
    memcpy(kingdom[s.owner].labitems, pool, sizeof pool);
    // Names the item that found no place: the displaced one if the given item was placed,
    // otherwise the given one.
    if (why)
      snprintf(why, static_cast<size_t>(whysize), "There is no place for %s: %s and %s keep their items.",
               itemdata[placed ? rest : item].name, s.cnr >= 0 ? com[s.cnr].name : "the laboratory", com[t].name);
    reapply(t);
    return GIVE_UNDONE;
  }
  if (s.cnr >= 0) eir(com[s.cnr].unr, 2);
  eir(com[t].unr, 2);
  reapply(t);
  return GIVE_DONE;
}
