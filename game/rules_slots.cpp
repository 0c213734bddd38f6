/*
 * Turns a type's slot mask into an ordered list of slot kinds, adjusted for arms gained or lost
 * and for a lost head. A slot's number is its position among the set bits, low to high, and the
 * lookups by slot, by kind and by carried item all rest on that list. A commander's items are
 * indexed by the same numbers. Head counts from the mask also feed the blindness test.
 */
#include "game/rules_slots.h"
#include "game/fxcodes.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "game/monflags.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "game/rules_alliance.h"
#include "game/rules_orvane.h"
#include "game/enchantments.h"
#include "game/items_fx.h"

namespace {

enum {
  FX_ITEMSLOTS = 182,
  FX_EXTRAARMS = 361,
};

constexpr uint32_t HANDBITS = 0x7e;     // 0x2 .. 0x40
constexpr uint32_t HEADBITS = 0x380;    // 0x80 .. 0x200
constexpr int32_t FIRSTSLOTBIT = 1, LASTSLOTBIT = 17;  // 0x2 .. 0x20000
enum { MAXSLOTS = LASTSLOTBIT - FIRSTSLOTBIT + 1 };

int32_t kindofbit(int32_t bit) {
  if (bit <= 6) return SK_HAND;
  if (bit <= 9) return SK_HEAD;
  if (bit == 10) return SK_BODY;
  if (bit == 11) return SK_FEET;
  return SK_MISC;
}

// The unit's slot kinds in slot order; the number of slots.
int32_t slotkinds(int32_t unr, int32_t mnr, int32_t kinds[MAXSLOTS]) {
  if (unr >= 0) mnr = unit[unr].mnr;
  if (mnr < 0 || mnr > MAXMNR) return 0;
  uint32_t mask = (uint32_t)slotmask(mnr);
  if (unr >= 0) {
    // Positive e fills the lowest free hand bits, negative e clears the highest set ones: a mask
    // of 0x6 becomes 0xe with one extra arm and 0x2 with one lost. Both loops stop when the hand
    // bits run out.
    int32_t e = extrahands(unr);
    for (; e > 0; e--) {
      uint32_t clear = ~mask & HANDBITS;
      if (!clear) break;
      mask |= clear & -clear;
    }
    for (; e < 0; e++) {
      uint32_t set = mask & HANDBITS;
      if (!set) break;
      mask &= ~(0x80000000u >> __builtin_clz(set));
    }
    if (unit[unr].aff & AFF_LOSTHEAD) {
      if (mask & 0x200) mask &= ~0x200u;
      else if (mask & 0x100) mask &= ~0x100u;
      else mask &= ~0x80u;
    }
  }
  if (mask <= 1) return 0;
  int32_t n = 0;
  for (int32_t b = FIRSTSLOTBIT; b <= LASTSLOTBIT; b++)
    if (mask & (1u << b)) kinds[n++] = kindofbit(b);
  return n;
}

}  // namespace

int32_t slotmask(int32_t mnr) {
  if (mnr < 0 || mnr > MAXMNR) return 0;
  int32_t m = getmonfx(mnr, FX_ITEMSLOTS);
  if (m >= 1) return m;
  if (mondata[mnr].flags & MF_NOITEM) return 0x3000;
  if (mondata[mnr].flags & MF_MOUNTED) return 0x3486;
  // Bits 1, 2, 7 and 10 to 13: two hands, head, body, feet and two misc slots. The mounted mask
  // lacks bit 11, so it has no feet slot.
  return 0x3c86;
}

int32_t slotfor(int32_t unr, int32_t mnr, int32_t n) {
  int32_t kinds[MAXSLOTS];
  int32_t count = slotkinds(unr, mnr, kinds);
  return n >= 0 && n < count ? kinds[n] : SK_NONE;
}

int32_t countslots(int32_t unr, int32_t mnr, int32_t kind) {
  int32_t kinds[MAXSLOTS];
  int32_t count = slotkinds(unr, mnr, kinds), n = 0;
  for (int32_t i = 0; i < count; i++)
    if (kinds[i] == kind) n++;
  return n;
}

// The constructor hands its kinds array to slotkinds, which may write MAXSLOTS entries, so the
// sizes must agree.
static_assert(int32_t{comslots::MAXKINDS} == int32_t{MAXSLOTS});

comslots::comslots(int32_t c) {
  // An invalid commander keeps count 0, so nth returns 0 without reading the unset kinds.
  if (c < 0 || c >= MAXCOMS) return;
  int32_t u = com[c].unr;
  if (u < 0 || u >= MAXUNITS) return;
  cnr = c;
  count = slotkinds(u, -1, kinds);
}

int32_t comslots::nth(int32_t kind, int32_t n) const {
  // Empty slots do not use up n: hands holding 0 and 7 give 7 for n 0.
  for (int32_t s = 0; s < COMITEMS && s < count; s++)
    if (kinds[s] == kind && com[cnr].items[s] > 0 && n-- == 0) return com[cnr].items[s];
  return 0;
}

int32_t nthslotitem(int32_t cnr, int32_t kind, int32_t n) { return comslots(cnr).nth(kind, n); }

int32_t nbrheads(int32_t unr) {
  if (unr < 0 || unr >= MAXUNITS) return 0;
  int32_t m = unit[unr].mnr;
  if (m < 0 || m > MAXMNR) return 0;
  return __builtin_popcount((uint32_t)slotmask(m) & HEADBITS);
}

int32_t headsleft(int32_t unr) { return nbrheads(unr) - headlost(unr); }

int32_t gethands(int32_t unr) { return 2 - getownfx(unr, AB_LOSTARMS) + getunitfx(unr, FX_EXTRAARMS, 1); }

int32_t extrahands(int32_t unr) { return getunitfx(unr, FX_EXTRAARMS, 1) - getownfx(unr, AB_LOSTARMS); }

int32_t isblinded(int32_t unr) {
  if (unr < 0 || unr >= MAXUNITS) return 0;
  if (getunitfx(unr, AB_SEESALL, 1) > 0) return 0;
  if (getunitfx(unr, AB_EYES, 1) + 2 - getownfx(unr, AB_LOSTEYES) < 1) return 1;
  if (unit[unr].aff & AFF_BLIND) return 1;
  // With one head slot a lost head leaves none, hence blind; with two the unit still sees.
  return headlost(unr) && nbrheads(unr) - 1 < 1;
}
