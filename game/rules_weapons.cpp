/*
 * Builds the ordered list of weapons a unit fights with, from its type's natural weapons and, for
 * a commander, the items in its slots. One builder makes the melee list and another the missile
 * list; the public queries run a builder on a fresh local list and read the n-th entry, the first
 * few or the shortest length from it. Nothing is cached, so a change of items or wounds shows at
 * the next call. The melee builder also asks uas which natural weapon a wounded unit has lost.
 */
#include "game/rules_weapons.h"
#include <initializer_list>
#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_slots.h"
#include "gamedata/items.h"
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

constexpr uint64_t WF_TWOHANDED = 0x2;
constexpr uint64_t WF_BONUS = 0x8000000;
constexpr uint64_t AFF_NOTWOHANDED = 0x40000000;

// SLOTWALK bounds the walk over one kind of slot, which otherwise ends at the first empty answer.
enum { MAXLIST = 64, SLOTWALK = 16 };

// Entries keep the order in which they were added, which is the numbering callers see. Once
// MAXLIST is reached, further weapons are dropped silently.
struct weaponlist {
  int32_t w[MAXLIST];
  int32_t n = 0;
  void add(int32_t x) {
    if (n < MAXLIST) w[n++] = x;
  }
};

bool validweapon(int32_t w) { return w > 0 && w < WEAPONROWS; }
bool ismelee(int32_t w) { return validweapon(w) && weapondata[w].range == 0; }
bool ismissile(int32_t w) { return validweapon(w) && weapondata[w].range != 0; }
// Indexes the table unchecked, so w must have passed validweapon, ismelee or ismissile first.
bool flagged(int32_t w, uint64_t f) { return (weapondata[w].flags & f) != 0; }

// Gives 0, which validweapon rejects, for an item number outside the table.
int32_t itemweapon(int32_t item) { return item > 0 && item < ITEMROWS ? itemdata[item].weapon : 0; }

// The type's natural weapons up to the first empty slot.
int32_t naturals(int32_t mnr, int32_t out[MONWEAPONS]) {
  int32_t n = 0;
  for (int32_t i = 0; i < MONWEAPONS; i++) {
    int32_t w = mondata[mnr].weapons[i];
    if (!validweapon(w)) break;
    out[n++] = w;
  }
  return n;
}

int32_t commanderof(int32_t unr) { return u2c(unr); }

// One kind of loss: the type it applies to, the message, the weapon lost and the one that takes
// its place, 0 for none.
struct lostweapon {
  int32_t mnr;
  const char *text;
  int32_t lost, replacement, flag;
};
const lostweapon lostweapons[] = {
    {138, "Lost a few snakes", 38, 358, 0},
    {438, "Lost a tentacle", 85, 0, 1},
    {462, "Lost his stinger", 144, 0, 0},
    {521, "Lost some tentacles", 63, 0, 1},
    {608, "Beak chopped off", 20, 346, 0},
    {621, "Lost some good attack branches", 240, 0, 0},
    {980, "Lost some good attack branches", 240, 0, 0},
    {981, "Lost some good attack branches", 240, 0, 0},
    {652, "Lost his life draining tentacle", 271, 0, 0},
    {655, "Lost his pincers", 273, 0, 0},
    {973, "Lost a few tentacles", 85, 0, 1},
};
// This and the next entry carry no type number, as uas picks them by the weapons a type has.
const lostweapon tail = {0, "Tail chopped off", 68, 0, 1};
const lostweapon vines = {0, "Lost some sleep vines", 71, 0, 1};

}  // namespace

// The outputs are cleared before anything else, so a caller reads zeros and an empty text when the
// answer is 0. It tells what the type can lose, not whether this unit has lost it; meleelist tests
// AFF_LOSTPART for that.
int32_t uas(int32_t unr, int32_t *lost, int32_t *replacement, int32_t *flag, int32_t *spare, char *text) {
  if (lost) *lost = 0;
  if (replacement) *replacement = 0;
  if (flag) *flag = 0;
  if (spare) *spare = 0;
  if (text) text[0] = 0;
  if (unr < 0) return 0;
  quitif(unr >= MAXUNITS, "uas: bad unr");
  int32_t m = unit[unr].mnr;
  quitif(m > MAXMNR, "uas: bad mnr");
  if (m < 0) return 0;
  const lostweapon *found = nullptr;
  for (const lostweapon &l : lostweapons)
    if (l.mnr == m) found = &l;
  const int16_t *w = mondata[m].weapons;
  // The type's own entry goes first; the tail counts only in the second or third weapon slot.
  if (!found && (w[1] == tail.lost || w[2] == tail.lost)) found = &tail;
  // Vines count only when another weapon follows them.
  if (!found && w[0] == vines.lost && w[1] != 0) found = &vines;
  if (!found) return 0;
  if (lost) *lost = found->lost;
  if (replacement) *replacement = found->replacement;
  if (flag) *flag = found->flag;
  if (text) mystrcpy(text, found->text, UASTEXTLEN);
  return 1;
}

namespace {

// The melee weapons of a unit in the order the rules list them.
void meleelist(int32_t unr, weaponlist &out) {
  int32_t m = unit[unr].mnr;
  quitif(m > MAXMNR, "gmw: bad m");
  if (m < 0) return;
  const uint64_t aff = unit[unr].aff;
  int32_t c = commanderof(unr);
  int32_t h = gethands(unr);
  int32_t shields = 0;
  bool handweapon = false;
  // Built even for a unit without a commander, but read only when c is not negative; handweapon
  // can be true only then.
  const comslots slots(c);
  if (c >= 0) {
    for (int32_t i = 0; i < SLOTWALK; i++) {
      int32_t it = slots.nth(SK_HAND, i);
      if (!it) break;
      if (ismelee(itemweapon(it))) handweapon = true;
      if (itemdata[it].type == 4) shields++;
    }
  }

  int32_t nat[MONWEAPONS];
  int32_t nn = naturals(m, nat);
  int32_t lw = 0, repl = 0;
  if ((aff & AFF_LOSTPART) && uas(unr, &lw, &repl, nullptr, nullptr, nullptr)) {
    for (int32_t i = 0; i < nn; i++) {
      if (nat[i] != lw) continue;
      if (validweapon(repl)) {
        nat[i] = repl;
      } else {
        // Closing the gap moves later weapons down, which matters to the index tests below: {20,
        // 85, 30} without 85 becomes {20, 30}, and 30 is now judged as the second weapon.
        for (int32_t j = i; j + 1 < nn; j++) nat[j] = nat[j + 1];
        nn--;
      }
      break;
    }
  }

  // A melee weapon in hand displaces the natural ones, except those flagged WF_BONUS.
  if (handweapon) {
    for (int32_t i = 0; i < SLOTWALK; i++) {
      int32_t it = slots.nth(SK_HAND, i);
      if (!it) break;
      int32_t w = itemweapon(it);
      if (!ismelee(w)) continue;
      // The fist keeps the weapon's place in the list, so the numbering of the others does not
      // shift.
      out.add(flagged(w, WF_TWOHANDED) && (aff & AFF_NOTWOHANDED) ? W_FIST : w);
    }
    for (int32_t i = 0; i < nn; i++)
      if (ismelee(nat[i]) && flagged(nat[i], WF_BONUS)) out.add(nat[i]);
  } else if (h > 0) {
    for (int32_t i = 0; i < nn; i++) {
      int32_t w = nat[i];
      if (!ismelee(w)) continue;
      // Shields and missing hands take natural weapons away by position. With two hands and one
      // shield the first weapon stays and the second needs WF_BONUS; with two shields the first
      // needs it too.
      bool needbonus = (i == 1 && (h == 1 || shields >= 1)) ||
                       (i == 0 && ((h == 1 && shields >= 1) || shields >= 2)) ||
                       (i == 2 && shields >= 3) || (i == 3 && shields >= 4);
      if (needbonus && !flagged(w, WF_BONUS)) continue;
      if (flagged(w, WF_TWOHANDED) && (h == 1 || shields >= 1)) w = W_FIST;
      out.add(w);
    }
  }

  if (c >= 0) {
    for (int32_t kind : {SK_MISC, SK_FEET, SK_HEAD})
      for (int32_t i = 0; i < SLOTWALK; i++) {
        int32_t it = slots.nth(kind, i);
        if (!it) break;
        if (ismelee(itemweapon(it))) out.add(itemweapon(it));
      }
  }

  // Fallback for an empty list: none for an immobile type, else a kick if there are feet slots, a
  // headbutt without hands, and a fist otherwise.
  if (out.n == 0) {
    if (mondata[m].flags & MF_IMMOBILE) return;
    if (countslots(unr, -1, SK_FEET) > 0) out.add(W_USELESSKICK);
    else if (h <= 0) out.add(W_HEADBUTT);
    else out.add(W_FIST);
  }
}

void missilelist(int32_t unr, weaponlist &out) {
  int32_t m = unit[unr].mnr;
  quitif(m > MAXMNR, "getmissile: bad m");
  if (m < 0) return;
  const bool notwohanded = (unit[unr].aff & AFF_NOTWOHANDED) != 0;
  int32_t c = commanderof(unr);
  bool itemlist = false;
  const comslots slots(c);
  if (c >= 0) {
    int32_t last = 0;
    for (int32_t i = 0; i <= SLOTWALK; i++) {
      int32_t it = slots.nth(SK_HAND, i);
      if (!it) break;
      last = itemweapon(it);
      if (ismissile(last)) itemlist = true;
    }
    // Any weapon on the last hand item, even a melee one, also hides the natural missiles that
    // lack WF_BONUS.
    if (last != 0) itemlist = true;
  }
  int32_t nat[MONWEAPONS];
  int32_t nn = naturals(m, nat);
  if (itemlist) {
    for (int32_t i = 0; i <= SLOTWALK; i++) {
      int32_t it = slots.nth(SK_HAND, i);
      if (!it) break;
      int32_t w = itemweapon(it);
      // Unlike in the melee list, a two-handed weapon that cannot be used is left out, with no
      // fist in its place.
      if (ismissile(w) && !(flagged(w, WF_TWOHANDED) && notwohanded)) out.add(w);
    }
    for (int32_t i = 0; i < nn; i++)
      if (ismissile(nat[i]) && flagged(nat[i], WF_BONUS)) out.add(nat[i]);
  } else {
    for (int32_t i = 0; i < nn; i++)
      if (ismissile(nat[i]) && !(flagged(nat[i], WF_TWOHANDED) && notwohanded)) out.add(nat[i]);
  }
  if (c >= 0) {
    for (int32_t kind : {SK_MISC, SK_FEET})
      for (int32_t i = 0; i < SLOTWALK; i++) {
        int32_t it = slots.nth(kind, i);
        if (!it) break;
        if (ismissile(itemweapon(it))) out.add(itemweapon(it));
      }
  }
}

}  // namespace

namespace {

// Builds the whole list for one entry, so firstof is cheaper for reading several. An n past the
// end gives 0, which lets callers stop there.
int32_t nthof(int32_t unr, int32_t n, void (*make)(int32_t, weaponlist &), const char *msg) {
  if (unr < 0 || n < 0) return 0;
  quitif(unr >= MAXUNITS, msg);
  weaponlist l;
  make(unr, l);
  return n < l.n ? l.w[n] : 0;
}

// The first max of the list into out; their count.
int32_t firstof(int32_t unr, int32_t *out, int32_t max, void (*make)(int32_t, weaponlist &), const char *msg) {
  if (unr < 0) return 0;
  quitif(unr >= MAXUNITS, msg);
  weaponlist l;
  make(unr, l);
  int32_t n = 0;
  // Entries of out beyond the returned count are left untouched.
  for (; n < l.n && n < max; n++) out[n] = l.w[n];
  return n;
}

}  // namespace

int32_t gmw(int32_t unr, int32_t n) { return nthof(unr, n, meleelist, "gmw: bad unr"); }

int32_t getmissile(int32_t unr, int32_t n) { return nthof(unr, n, missilelist, "getmissile: bad unr"); }

int32_t getmelees(int32_t unr, int32_t *out, int32_t max) { return firstof(unr, out, max, meleelist, "gmw: bad unr"); }

void getmissiles(int32_t unr, int32_t *out, int32_t count) {
  // Starts at the count firstof returns, so the rest of out is zeroed; a negative unit number
  // zeroes all of it.
  for (int32_t i = firstof(unr, out, count, missilelist, "getmissile: bad unr"); i < count; i++) out[i] = 0;
}

int32_t minweaponlen(int32_t unr) {
  if (unr < 0) return 100;
  quitif(unr >= MAXUNITS, "minweaponlen: bad unr");
  weaponlist l;
  meleelist(unr, l);
  // Also the upper limit of the answer, as longer weapons never replace it. Fallback weapons count
  // like the others.
  int32_t len = 100;
  for (int32_t i = 0; i < l.n; i++)
    if (weapondata[l.w[i]].len < len) len = weapondata[l.w[i]].len;
  return len;
}
