// Item slots of a unit from its type's slot mask, heads and eyes.
#pragma once
#include <cstdint>

// Slot kinds; their names are those of the item slot name list.
enum { SK_NONE = 0, SK_HAND = 1, SK_HEAD = 2, SK_BODY = 3, SK_FEET = 4, SK_MISC = 5 };

int32_t slotmask(int32_t mnr);  // the type's slot mask, with the defaults for an empty one
// Kind of slot n of the unit (of the type for unit -1), 0 beyond the last;
// extra or lost arms and a lost head change the unit's slots.
int32_t slotfor(int32_t unr, int32_t mnr, int32_t n);
int32_t countslots(int32_t unr, int32_t mnr, int32_t kind);
// Item in the n-th (from 0) filled slot of the kind, 0 none.
int32_t nthslotitem(int32_t cnr, int32_t kind, int32_t n);
// A commander's slot kinds found once, for the rules that ask for many of
// his slots in a row (armour, weapons): nth answers as nthslotitem, from
// the items he carries when asked.
struct comslots {
  enum { MAXKINDS = 17 };
  explicit comslots(int32_t cnr);
  int32_t nth(int32_t kind, int32_t n) const;
  int32_t cnr = -1, count = 0;
  int32_t kinds[MAXKINDS];
};
int32_t nbrheads(int32_t unr);   // head slots of the unit's type
int32_t headsleft(int32_t unr);  // nbrheads less a lost head
// Hands: 2 less the arms lost plus the extra arms.
int32_t gethands(int32_t unr);
// Extra hand slots: extra arms less the arms lost (negative: hand slots lost).
int32_t extrahands(int32_t unr);
int32_t isblinded(int32_t unr);
