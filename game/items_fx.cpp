/*
 * Works out a commander's value of a numbered ability in layers, and a unit's bonus from status
 * bits, blessing and magic paths. getitemfx starts from the unit's own and type values, has
 * itemsum work in the filled slots, takes in unitfxbonus and then applies hero and path rules.
 * unitfxbonus consults fxbonusset before it runs bonusof. The two sides call each other, since
 * bonusof can return to getitemfx through has240. Calls of getitemfx share lastfxslot, so it must
 * be read before the next query.
 */
#include "game/items_fx.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <array>
#include <cstdint>
#include "game/fxcodes.h"
#include "game/records_numbers.h"
#include "foundation/fatal.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"

int32_t lastfxslot = -9;


enum {
  FX_STACKS = 362,  // every copy of the item counts
  FX_SETPIECE = 227,
  FX_LEADERSHIP = 157,
  FX_FEAR = 183,
  FX_AWE = 105,
  FX_CRUELTY = 301,
  FX_REINVIGORATION = 117,
  FX_FIRESHIELD = 163,
};

// Hero abilities of the hall of fame.
enum { H_VALOR = 5, H_ENDURANCE = 10, H_AGILITY = 12, H_AWESOME = 100, H_BELLOW = 101, H_CRUELTY = 106 };

// The word is 64 bits wide because the rules ask for bits above 31, such as 34 and 39.
static int32_t bit(uint64_t w, int32_t n) { return (w >> n) & 1; }

static void combine(int32_t &r, int32_t v, int16_t sum) {
  if (sum)
    r += v;
  else if (v > r)
    r = v;
}

// The filled slots one at a time.
[[maybe_unused]] static uint32_t walkfilled(const int16_t *items) {
  uint32_t filled = 0;
  for (int32_t slot = 0; slot < COMITEMS; slot++)
    filled |= uint32_t{items[slot] > 0 && items[slot] < ITEMROWS} << slot;
  return filled;
}

uint32_t filleditems(const int16_t *items) {
  // Two loads of eight numbers cover exactly 16 slots, and the row limit must fit a signed 16-bit
  // lane for the compares to hold.
  static_assert(COMITEMS == 16 && ITEMROWS <= INT16_MAX);
#if defined(__SSE2__)
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(items));
  const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(items + 8));
  const __m128i zero = _mm_setzero_si128(), rows = _mm_set1_epi16(ITEMROWS);
  const __m128i inlo = _mm_and_si128(_mm_cmpgt_epi16(lo, zero), _mm_cmplt_epi16(lo, rows));
  const __m128i inhi = _mm_and_si128(_mm_cmpgt_epi16(hi, zero), _mm_cmplt_epi16(hi, rows));
  // Each compare leaves a lane of all ones or zero. Packing keeps that as one byte per slot, low
  // half first, and the mask takes one bit from each byte, so slot 9 ends up as bit 9.
  const uint32_t filled = (uint32_t)_mm_movemask_epi8(_mm_packs_epi16(inlo, inhi));
#ifndef NDEBUG
  failif(filled != walkfilled(items), "filleditems: %x, the walk finds %x", filled, walkfilled(items));
#endif
  return filled;
#else
  return walkfilled(items);
#endif
}

// Works the items into r, which comes in holding the own and type value. With sum set, slotused
// ends as the last slot that counted; otherwise it is the slot whose value was taken, and a later
// equal value does not replace it. It stays as it was when no item contributes.
static int32_t itemsum(int32_t c, int32_t attr, int16_t sum, int32_t r, int32_t &slotused) {
  int32_t last[3] = {0, 0, 0};  // the newest first
  const int16_t *items = com[c].items;
  // Clearing the lowest set bit each round visits the filled slots in rising order.
  for (uint32_t filled = filleditems(items); filled; filled &= filled - 1) {
    int32_t slot = __builtin_ctz(filled);
    int32_t it = items[slot];
    const itemrow &row = itemdata[it];
    for (int32_t i = 0; i < ITEMFX && row.fxid[i]; i++) {
      if (row.fxid[i] != attr) continue;
      // Whether copies stack is asked only of an item that has the ability.
      if ((last[0] == it || last[1] == it || last[2] == it) && itemfx(it, FX_STACKS) <= 0) continue;
      int32_t v = row.fxval[i];
      if (sum) {
        r += v;
        // Zero means absent here too, so an item's -5 replaces a 0, while against a 3 it is
        // ignored.
        slotused = slot;
      } else if (r == 0 || v > r) {
        r = v;
        slotused = slot;
      }
      last[2] = last[1];
      last[1] = last[0];
      last[0] = it;
    }
  }
  return r;
}

int32_t getitemfx(int32_t c, int32_t attr, int16_t sum) {
  quitif(c >= MAXCOMS, "getitemfx: bad cnr");
  // Reset before the early returns, so a query without a commander or body does not leave an older
  // slot behind.
  lastfxslot = -9;
  if (c < 0) return 0;
  const comrec &cr = com[c];
  int32_t u = cr.unr;
  if (u < 0 || u >= MAXUNITS) return 0;
  const unitrec &un = unit[u];
  int32_t mnr = un.mnr;

  // The nested queries below (set pieces, paths, bonus) run getitemfx
  // themselves; the slot of this call is set once at the end.
  int32_t slotused = -9;
  int32_t own = getownfx(u, attr);
  int32_t mon = getmonfx(mnr, attr);
  int32_t r;
  if (sum)
    r = own + mon;
  else  // 0 stands for absent, so a negative own value beats a type's 0
    r = own != 0 && (mon == 0 || own > mon) ? own : mon;

  int32_t inanimate = mnr >= 0 && mnr <= MAXMNR && (mondata[mnr].flags & MF_INANIMATE);
  // For an inanimate type the items are passed over for regeneration; its own, type and status
  // values still count.
  if (!(attr == AB_REGENERATION && inanimate)) {
    r = itemsum(c, attr, sum, r, slotused);
    // Pieces adding up to 2 or more give a flat extra. The nested query asks for another ability
    // than these three, so it does not come back to this line.
    if ((attr == FX_FEAR || attr == AB_STR || attr == AB_MR) && getitemfx(c, FX_SETPIECE, 1) >= 2)
      r += attr == FX_FEAR ? 10 : attr == AB_STR ? 5 : 2;
    if (attr == AB_SUPPLYBONUS) combine(r, 10 * getpath(c, P_NATURE), sum);
  }

  // Without sum the larger value wins and a negative bonus is dropped: 10 with a bonus of -5 stays
  // 10, but summed it becomes 5.
  int32_t b = unitfxbonus(u, attr);
  if (sum)
    r += b;
  else if (b > 0 && r <= b)
    r = b;

  int32_t hab = cr.heroab, hl = cr.herolvl;
  // The additions below apply whether or not sum is set, so a best-of query gets them on top of
  // its winner.
  switch (attr) {
    case AB_INSPIRATIONAL:
      // Whole-number division makes this a step: level 99 adds 0 and level 100 adds 1.
      if (hab == H_VALOR) r += (hl - 20) / 80;
      break;
    case FX_AWE: {
      if (hab == H_AWESOME) r += (hl - 75) / 25;
      int32_t ld = getitemfx(c, FX_LEADERSHIP, 1);
      // Leadership 100 adds 1 and 150 adds 3.
      if (ld >= 100) r += (ld - 75) / 25;
      // A value of 9 adds 1 and 10 adds 3.
      if ((un.ben2 & BEN2_PRETENDER) && cr.orvanestr >= 9) r += 2 * cr.orvanestr - 17;
      break;
    }
    case FX_FEAR:
      if (hab == H_BELLOW) r += hl / 20;
      if (hab == H_CRUELTY) r += 5;
      r += getpath(c, P_DEATH);
      break;
    case FX_CRUELTY:
      if (hab == H_CRUELTY) r += 2 * hl;
      break;
    case AB_AMBIDEXTROUS:
      if (hab == H_AGILITY) r += hl / 50;
      break;
    case FX_REINVIGORATION:
      if (hab == H_ENDURANCE) r += hl / 50;
      if (bit(un.ben2, 12)) r += 4;
      if (bit(un.ben2, 17)) r += 5;
      break;
    case FX_FIRESHIELD:
      // The fire path strengthens a shield that is already there but grants none: with path 4, a 7
      // becomes 10 and a 12 stays.
      if (r > 0) {
        int32_t f = getpath(c, P_FIRE) + 6;
        if (f > r) r = f;
      }
      break;
    case AB_COLDAURA:
      if (r > 0) r += getpath(c, P_WATER);
      break;
    case AB_HEATAURA:
      if (r > 0) r += getpath(c, P_FIRE);
      break;
  }
  lastfxslot = slotused;
  return r;
}

enum {
  FX_208 = 208,
  FX_321 = 321,
  FX_270 = 270,
  FX_240 = 240,
  FX_383 = 383,
  FX_BLOODVENGEANCE = 414,
  FX_ANIMALAWE = 162,
};

// Bless effects that a sacred unit receives.
enum {
  BES_FIRERES = 507,
  BES_COLDRES = 508,
  BES_SHOCKRES = 509,
  BES_POISONRES = 510,
  BES_REINVIG = 511,
  BES_208 = 512,
  BES_ANIMALAWE = 513,
  BES_AWE = 514,
  BES_DARKVISION = 515,
};

static int32_t atleast0(int32_t v) { return v > 0 ? v : 0; }

// Whether a plain unit or a commander's body has ability 240 at all.
static int32_t has240(int32_t u) {
  // A commander is asked through getitemfx so that his items count; a plain unit has only the
  // other three sources. Ability 240 is not in the bonus set, so this query does not lead back to
  // the flying rule that asked it.
  int32_t c = u2c(u);
  if (c >= 0) return getitemfx(c, FX_240, 1) >= 1;
  return getownfx(u, FX_240) + getmonfx(unit[u].mnr, FX_240) + unitfxbonus(u, FX_240) >= 1;
}

// The abilities bonusof has a rule for, one bit each.
static constexpr std::array<uint64_t, FXBONUSWORDS> bonusset() {
  // This list must match the cases of bonusof. A rule missing here is answered with 0 by
  // unitfxbonus, and only a build with checks on stops at the mismatch.
  constexpr int32_t listed[] = {FX_FEAR,        AB_LIMITEDREGEN, AB_REGENERATION, FX_REINVIGORATION, AB_FIRERES,
                                AB_SHOCKRES,    AB_POISONRES,    AB_COLDRES,      FX_208,            FX_FIRESHIELD,
                                FX_321,         FX_270,          AB_FLY,          AB_COLDAURA,       AB_HEATAURA,
                                AB_INVULNERABLE, FX_383,         FX_BLOODVENGEANCE, FX_AWE,          FX_ANIMALAWE,
                                AB_DARKVISION};
  std::array<uint64_t, FXBONUSWORDS> w{};
  // Ability 321 lands in word 5, bit 1. Eight words reach up to ability 511.
  for (int32_t a : listed) w[a >> 6] |= uint64_t{1} << (a & 63);
  return w;
}
const std::array<uint64_t, FXBONUSWORDS> fxbonusset = bonusset();

static int32_t bonusof(int32_t u, int32_t attr);

bool slotonlyfx(int32_t attr) {
  if (hasfxbonus(attr)) return false;
  // Must be kept in step with getitemfx: an ability that gains an extra there has to be named
  // here, or callers would take its slots for the whole value.
  switch (attr) {  // those getitemfx adds to
    case AB_STR: case AB_MR: case AB_SUPPLYBONUS: case AB_INSPIRATIONAL: case FX_AWE: case FX_FEAR:
    case FX_CRUELTY: case AB_AMBIDEXTROUS: case FX_REINVIGORATION: case FX_FIRESHIELD: case AB_COLDAURA:
    case AB_HEATAURA:
      return false;
  }
  return attr > 0;
}

int32_t unitfxbonus(int32_t u, int32_t attr) {
  if (u < 0 || attr < 1) return 0;
  quitif(u >= MAXUNITS, "unitfxbonus: bad unr");
  // Most abilities asked have no bonus: answered before the unit is read.
  if (hasfxbonus(attr)) return bonusof(u, attr);
#ifndef NDEBUG
  failif(bonusof(u, attr) != 0, "unitfxbonus: ability %d has a bonus but is not listed", attr);
#endif
  return 0;
}

static int32_t bonusof(int32_t u, int32_t attr) {
  const unitrec &un = unit[u];
  // A record without a type or an owner gets nothing, which also keeps the type table and the god
  // queries below from being asked with a bad number.
  if (un.mnr <= 0 || un.owner < 0) return 0;
  int32_t owner = un.owner;
  uint64_t ben = un.ben, ben2 = un.ben2;
  // Asked lazily: most abilities have no bonus at all.
  auto sacred = [&] { return issacred(u) != 0; };
  auto path = [&](int32_t p) {
    int32_t c = u2c(u);
    return c >= 0 ? getpath(c, p) : 0;
  };
  switch (attr) {
    case FX_FEAR:
      return bit(ben2, 4) ? 5 : 0;
    case AB_LIMITEDREGEN:
      return bit(ben, 5) && !(mondata[un.mnr].flags & MF_INANIMATE) ? 10 : 0;
    case AB_REGENERATION: {
      int32_t v = sacred() && godpath(owner, P_NATURE) >= 9 ? 10 : 0;
      // Both sources add up, so a unit with the blessing and the status bit has 20.
      return v + (bit(ben2, 29) ? 10 : 0);
    }
    case FX_REINVIGORATION: {
      if (!sacred()) return 0;
      int32_t e = godpath(owner, P_EARTH);
      // Earth 4 adds 2 and earth 9 adds 4; below 4 only the blessing's own value counts.
      return getbes(owner, BES_REINVIG) + (e >= 4 ? e / 2 : 0);
    }
    case AB_FIRERES:
      // The two status bits cancel each other, and a fire path of 3 adds 6. Like the other
      // resistances, the result may be negative.
      return (bit(ben, 10) ? 5 : 0) - (bit(ben, 4) ? 5 : 0) +
             (sacred() ? getbes(owner, BES_FIRERES) : 0) + 2 * path(P_FIRE);
    case AB_SHOCKRES:
      return -(bit(ben, 28) ? 5 : 0) + (sacred() ? getbes(owner, BES_SHOCKRES) : 0) +
             (bit(ben, 11) ? 5 : 0) + 2 * path(P_AIR);
    case AB_POISONRES:
      return (bit(ben, 24) ? 5 : 0) + (sacred() ? getbes(owner, BES_POISONRES) : 0) +
             2 * path(P_NATURE);
    case AB_COLDRES:
      return -(bit(ben, 16) ? 5 : 0) + (bit(ben, 13) ? 10 : 0) + (bit(ben, 12) ? 5 : 0) +
             (sacred() ? getbes(owner, BES_COLDRES) : 0) + 2 * path(P_WATER);
    case FX_208: {
      int32_t v = bit(ben, 3) ? 80 : 0;
      if (sacred()) {
        // The path sets 80 instead of adding it, so together with the status bit it is still 80. A
        // blessing of 20 on top makes 100, which the cap brings down to 90.
        if (godpath(owner, P_AIR) >= 9) v = 80;
        v += getbes(owner, BES_208);
        if (v > 90) v = 90;
      }
      return v;
    }
    case FX_FIRESHIELD:
      return bit(ben2, 15) ? 7 : 0;
    case FX_321:
      return bit(ben2, 28) ? 1 : 0;
    case FX_270:
      return bit(ben2, 30) ? 2 : 0;
    case AB_FLY:
      return sacred() && has240(u) ? 1 : 0;
    case AB_COLDAURA:
      return bit(ben, 13) ? 6 : 0;
    case AB_HEATAURA:
      return bit(ben, 14) ? 3 : 0;
    case AB_INVULNERABLE:
      // The first bit wins: a unit with both has 25, not 40.
      return bit(ben2, 1) ? 25 : bit(ben2, 34) ? 15 : 0;
    case FX_383:
      return bit(ben, 39) ? 20 : 0;
    case FX_BLOODVENGEANCE:
      return sacred() && godpath(owner, P_BLOOD) >= 9 ? 1 : 0;
    case FX_AWE:
      // A negative blessing value counts as none here, while the dark vision rule below passes it
      // on as it is.
      return sacred() ? atleast0(getbes(owner, BES_AWE)) : 0;
    case FX_ANIMALAWE:
      return sacred() ? atleast0(getbes(owner, BES_ANIMALAWE)) : 0;
    case AB_DARKVISION:
      return sacred() ? getbes(owner, BES_DARKVISION) : 0;
  }
  return 0;
}
