/*
 * Answers how strong a numbered ability is in a unit, monster type, item or weapon, with 0 for an
 * absent one. getunitfx is the centre: a commander's body goes to the item lookup, while another
 * unit combines its own slots, its type's value and a bonus. anyfxslot is the cheaper question to
 * ask ahead of several such lookups, and landfxsum folds them over a province. The rest puts items
 * into the laboratory pool and picks monster types for raised dead, where the number of random
 * draws depends on the branch taken.
 */
#include "game/rules_abilities.h"
#include <bit>
#include <cstring>
#include <initializer_list>
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"

// The first of the unit's four own slots with the ability (attr 1 or more),
// all four compared at once: nearly every rule asks several abilities of
// each unit, most of them absent.
static inline int32_t ownslot(const unitrec &u, int32_t attr) {
  // Little-endian order puts slot 0 in the lowest 16-bit lane, so the lowest hit is the first
  // slot. attr must be at least 1 here, since 0 would match empty slots; the callers turn smaller
  // values away.
  static_assert(std::endian::native == std::endian::little && sizeof u.fxid == sizeof(uint64_t));
  // A larger attr would spill into the neighbouring lanes in the multiplication below, and no
  // 16-bit slot can hold it anyway.
  if (attr > 0xffff) return 0;
  uint64_t w;
  memcpy(&w, u.fxid, sizeof w);
  const uint64_t x = w ^ (0x0001000100010001ull * (uint32_t)attr);
  constexpr uint64_t low = 0x7fff7fff7fff7fffull;
  // The top bit of each 16-bit lane that is 0, that is whose slot matches.
  const uint64_t hit = ~(((x & low) + low) | x | low);
  if (!hit) return 0;
  // Bits 15, 31, 47 and 63 stand for slots 0 to 3. With attr 5 and slots 0, 5, 5, 0, bits 31 and
  // 47 are set; the lowest is 31, and 31 >> 4 is slot 1.
  const int32_t slot = std::countr_zero(hit) >> 4;
#ifndef NDEBUG
  int32_t first = 0;
  while (u.fxid[first] != attr) first++;
  failif(first != slot, "ownslot: slot %d, the walk finds %d", slot, first);
#endif
  return u.fxval[slot];
}

int32_t getownfx(int32_t unr, int32_t attr) {
  if (unr < 0 || attr < 1) return 0;
  quitif(unr >= MAXUNITS, "getownfx: bad unr");
  return ownslot(unit[unr], attr);
}

static inline int32_t typeslot(int32_t mnr, int32_t attr) {
  const monrow &m = mondata[mnr];
  // The first id of 0 ends the list, so a slot behind a gap is not found, and of two slots with
  // the same id the first one counts.
  for (int32_t i = 0; i < MONFX && m.fxid[i]; i++)
    if (m.fxid[i] == attr) return m.fxval[i];
  return 0;
}

// The resistances and auras a type's flags add to its slots.
static bool flagfx(int32_t attr) {
  // Must list the same abilities as the cases of flagpart: one that is missing here would never
  // get its flag part.
  switch (attr) {
    case AB_FIRERES: case AB_COLDRES: case AB_POISONRES: case AB_SHOCKRES: case AB_COLDAURA: case AB_HEATAURA:
      return true;
  }
  return false;
}

static int32_t flagpart(int32_t mnr, int32_t attr);

// getmonfx without the checks of its arguments; out of line only for the
// few abilities the flags add to.
static inline int32_t typefx(int32_t mnr, int32_t attr) {
  int32_t v = typeslot(mnr, attr);
  return flagfx(attr) ? v + flagpart(mnr, attr) : v;
}

int32_t getmonfx(int32_t mnr, int32_t attr) {
  if (mnr < 0 || attr < 1) return 0;
  quitif(mnr > MAXMNR, "getmonfx: bad mnr");
  return typefx(mnr, attr);
}

// The resistance cases ask getmonfx for the matching aura or cloud, which may lead back here, but
// the aura cases look nothing up, so the recursion ends after one step. A type with 5 in its fire
// resistance slot and MF_FIRERES gets 5 + 15 = 20, or 5 + 25 = 30 when it also has a heat aura.
[[gnu::noinline]] static int32_t flagpart(int32_t mnr, int32_t attr) {
  int32_t v = 0;
  uint64_t f = mondata[mnr].flags;
  switch (attr) {
    case AB_FIRERES:
      if (f & MF_FIRERES)
        v += (f & MF_HEATAURA) || getmonfx(mnr, AB_HEATAURA) >= 1 ? 25 : 15;
      break;
    case AB_COLDRES:
      if (f & MF_COLDRES)
        v += (f & MF_COLDAURA) || getmonfx(mnr, AB_COLDAURA) >= 1 ? 25 : 15;
      break;
    case AB_POISONRES:
      if (f & MF_POISONRES)
        v += (f & (MF_UNDEAD | MF_INANIMATE)) || getmonfx(mnr, AB_POISONCLOUD) >= 1 ? 25 : 15;
      break;
    case AB_SHOCKRES:
      if (f & MF_SHOCKRES) v += 15;
      break;
    case AB_COLDAURA:
      if (f & MF_COLDAURA) v += 3;
      break;
    case AB_HEATAURA:
      if (f & MF_HEATAURA) v += 3;
      break;
  }
  return v;
}

int32_t itemfx(int32_t item, int32_t attr) {
  if (item < 1) return 0;
  quitif(item >= ITEMROWS, "itemfx: bad item");
  const itemrow &it = itemdata[item];
  for (int32_t i = 0; i < ITEMFX && it.fxid[i]; i++)
    if (it.fxid[i] == attr) return it.fxval[i];
  return 0;
}

int32_t itemhasfx(int32_t item, int32_t attr, int32_t value) {
  if (item < 1) return 0;
  quitif(item >= ITEMROWS, "itemhasfx: bad item");
  const itemrow &it = itemdata[item];
  // Goes on past a slot with the right id and another value, where itemfx would stop and return
  // that value.
  for (int32_t i = 0; i < ITEMFX && it.fxid[i]; i++)
    if (it.fxid[i] == attr && it.fxval[i] == value) return 1;
  return 0;
}

int32_t weaponfx(int32_t weapon, int32_t attr) {
  // Weapon 0 is looked up like any other row, while the item lookups answer 0 for item 0.
  if (weapon < 0 || attr < 1) return 0;
  quitif(weapon >= WEAPONROWS, "weaponfx: bad weapon");
  const weaponrow &w = weapondata[weapon];
  for (int32_t i = 0; i < WEAPONFX && w.fxid[i]; i++)
    if (w.fxid[i] == (uint32_t)attr) return w.fxval[i];
  return 0;
}

int32_t getunitfx(int32_t unr, int32_t attr, int32_t sum) {
  if (unr < 0 || attr <= 0) return 0;
  int32_t c = u2c(unr);
  // Nothing below is added for a commander's body. sum is reduced to 0 or 1 before the narrowing,
  // because a value such as 65536 would be cut to 0.
  if (c >= 0) return getitemfx(c, attr, (int16_t)(sum != 0));
  const unitrec &u = unit[unr];
  int32_t own = ownslot(u, attr);
  int32_t type = 0;
  if (u.mnr >= 0) {
    quitif(u.mnr > MAXMNR, "getunitfx: bad mnr");
    type = typefx(u.mnr, attr);
  }
  int32_t bonus = hasfxbonus(attr) ? unitfxbonus(unr, attr) : 0;
  // Own 10, type 15 and bonus 5 give 30 summed and 15 as the largest. A type value of -5 alone
  // gives -5 summed but 0 as the largest, because the absent parts take part as 0.
  if (sum) return own + type + bonus;
  int32_t v = own > type ? own : type;
  return v > bonus ? v : bonus;
}

namespace {

bool listedfx(int32_t id, std::initializer_list<int32_t> attrs) {
  for (int32_t a : attrs)
    if (id == a) return true;
  return false;
}

bool walkfxslots(int32_t unr, std::initializer_list<int32_t> attrs) {
  const unitrec &u = unit[unr];
  // A unit's own slots may have gaps, so all four are looked at; the type and item lists below end
  // at their first 0.
  for (int32_t i = 0; i < 4; i++)
    if (u.fxid[i] && listedfx(u.fxid[i], attrs)) return true;
  if (u.mnr >= 0) {
    quitif(u.mnr > MAXMNR, "anyfxslot: bad mnr");
    const monrow &m = mondata[u.mnr];
    for (int32_t i = 0; i < MONFX && m.fxid[i]; i++)
      if (listedfx(m.fxid[i], attrs)) return true;
  }
  int32_t c = u2c(unr);
  if (c < 0) return false;
  const int16_t *items = com[c].items;
  // Each set bit is the index of a carried item, and filled &= filled - 1 clears the lowest one:
  // binary 1010 visits slots 1 and 3.
  for (uint32_t filled = filleditems(items); filled; filled &= filled - 1) {
    const itemrow &row = itemdata[items[std::countr_zero(filled)]];
    for (int32_t i = 0; i < ITEMFX && row.fxid[i]; i++)
      if (listedfx(row.fxid[i], attrs)) return true;
  }
  return false;
}

}  // namespace

bool anyfxslot(int32_t unr, std::initializer_list<int32_t> attrs) {
  if (unr < 0) return false;
  quitif(unr >= MAXUNITS, "anyfxslot: bad unr");
  bool any = walkfxslots(unr, attrs);
#ifndef NDEBUG
  // lastfxslot is put back after the checks, so the lookups made only in debug builds leave no
  // trace in it.
  int32_t slot = lastfxslot;
  for (int32_t a : attrs) {
    failif(!slotonlyfx(a), "anyfxslot: ability %d is not of slots alone", a);
    failif(!any && (getunitfx(unr, a, 0) != 0 || getunitfx(unr, a, 1) != 0),
           "anyfxslot: unit %d has ability %d without a slot", unr, a);
  }
  lastfxslot = slot;
#endif
  return any;
}

int32_t getcomfx(int32_t cnr, int32_t attr, int32_t sum) {
  if (cnr < 0) return 0;
  return getunitfx(c2u(cnr), attr, sum);
}

int32_t landfxsum(int32_t lnr, int32_t owner, int32_t attr, int32_t sum) {
  int32_t r = 0;
  for (int32_t i = firstlandunit(lnr); i >= 0; i = nextlandunit(lnr, i)) {
    const unitrec &u = unit[i];
    if (u.hp <= 0 || u.lnr != lnr || (owner != -1 && u.owner != owner)) continue;
    // The value within one unit is summed in both modes; sum only decides how units are combined.
    // Units with 3, 5 and -2 give 6 summed and 5 as the largest, and since r starts at 0 the
    // largest is never negative.
    int32_t v = getunitfx(i, attr, 1);
    if (sum)
      r += v;
    else if (v > r)
      r = v;
  }
  return r;
}

int32_t puttolab(int32_t k, int32_t item, int32_t force) {
  if (k < 0 || k >= MAXKINGDOMS || item < 1) return -1;
  int16_t *pool = kingdom[k].labitems;
  for (int32_t i = 0; i < LABITEMS; i++) {
    if (pool[i] <= 0) {
      pool[i] = (int16_t)item;
      return i;
    }
  }
  if (!force) return -1;
  // The item that lay in the last slot is lost.
  pool[LABITEMS - 1] = (int16_t)item;
  return LABITEMS - 1;
}

static int32_t isone(int32_t n, std::initializer_list<int32_t> set) {
  for (int32_t v : set)
    if (v == n) return 1;
  return 0;
}

static void takecorpses(int16_t &pool, int32_t amount) {
  int32_t v = pool - amount;
  pool = (int16_t)(v < 0 ? 0 : v);
}

// How strong the soldiers' bodies raised in this era are: 1..3.
static int32_t erastrength() {
  // Strengths 3, 2 and 1 come out at 37.5, 37.5 and 25 percent in era 3, at 12.5, 37.5 and 50
  // percent in era 2, and otherwise at 0, 25 and 75 percent. Eras 2 and 3 may take a second draw.
  switch (gameinfo.era) {
    case 3:
      return random(100) < 75 ? (random(100) < 50 ? 3 : 2) : 1;
    case 2:
      return random(100) < 50 ? (random(100) < 25 ? 3 : 2) : 1;
    default:
      return random(100) < 25 ? 2 : 1;
  }
}

int32_t rndundead(int32_t nation, int32_t lnr, int32_t natchance, int32_t soldierchance,
                  int32_t amount) {
  // The body's strength: 0 is a plain body, 1 to 3 a soldier's. It picks the pool that is charged
  // and the column of each type choice below; without a province it stays 0.
  int32_t s = 0;
  if (lnr >= 0) {
    quitif(lnr > MAXLNR, "rndundead: bad lnr");
    int16_t *pool = land[lnr].corpses;  // plain bodies, soldiers' bodies
    // The draw comes before the pool is looked at, so it is spent even when no soldier's body lies
    // there. If it fails, soldiers' bodies are still used when they outnumber the plain ones.
    if (random(100) < soldierchance && pool[1] > 0)
      s = 1;
    else if (pool[1] > pool[0])
      s = erastrength();
    // Only the chosen pool pays, and it stops at 0: 30 bodies less 50 leaves 0. A type is returned
    // even when the pool held too few.
    takecorpses(s >= 1 ? pool[1] : pool[0], amount);
  }
  static const int32_t plain[4] = {197, 914, 915, 2119};
  int32_t type = plain[s];
  // natchance 0 always gives the plain type and 100 always goes on to the nation's choice; a
  // nation in none of the sets below still ends with the plain type.
  if (random(100) >= natchance) return type;

  if (isone(nation, {51, 22, 76})) {
    if (random(100) < 50) return s == 0 ? 315 : s <= 2 ? 916 : 917;
    return type;
  }
  if (isone(nation, {46, 72, 14})) return s == 0 ? 317 : s == 1 ? 2242 : 2243;
  if (isone(nation, {87, 91, 83})) {
    if (random(100) >= 25) return s == 0 ? 318 : s == 1 ? 919 : 920;
    return s == 0 ? 2364 : s == 1 ? 2365 : 2366 + random(2);
  }
  if (isone(nation, {88, 84, 92})) {
    if (random(100) >= 25) return s <= 1 ? 919 : 318;
    return s == 0 ? 2364 : s == 1 ? 2365 : 2366;
  }
  if (isone(nation, {15, 73, 47})) return s == 0 ? 319 : s == 1 ? 921 : 922;
  if (isone(nation, {26, 25, 53, 78})) {
    // Of the seven outcomes, 0 and 1 use the four-entry table, 2 to 4 the second group, and 5 and
    // 6 give 1731 whatever the strength.
    int32_t r = random(7);
    if (r <= 1) {
      static const int32_t t[4] = {1716, 1717, 1718, 2274};
      return t[s];
    }
    if (r <= 4) return s == 0 ? 1724 : s == 1 ? 1725 : 1726;
    return 1731;
  }
  return type;
}

int32_t rndindepmnr(int32_t nation, int32_t chance) {
  // Drawn before the chance is tested, so every call spends this draw even if the nation's type
  // replaces it. The range is 191 to 196.
  int32_t base = 191 + random(6);
  if (random(100) >= chance) return base;
  if (isone(nation, {51, 76})) {
    // Half the time base stays; the other half is split evenly between 316 and 2484, a quarter
    // each.
    if (random(100) < 50) return random(100) < 50 ? 316 : 2484;
    return base;
  }
  if (nation == 22) return random(100) < 50 ? 316 : base;
  // An even choice between two pairs: 1657 or 1658, and 186 or 187.
  if (isone(nation, {6, 34, 35})) return random(4) >= 2 ? 1657 + random(2) : 186 + random(2);
  if (isone(nation, {33, 43, 60})) return 2120 + random(3);
  if (isone(nation, {7, 39, 40, 65, 71})) return 2123 + random(2);
  if (isone(nation, {30, 37, 79})) return random(4) >= 2 ? 2451 : 2120 + random(2);
  if (isone(nation, {15, 47, 73})) return 615 + random(5);
  if (isone(nation, {28, 55})) return random(100) < 50 ? 2041 + random(4) : base;
  if (isone(nation, {26, 25, 53, 78})) {
    int32_t r = random(7);
    if (r <= 1) return 1720 + random(3);
    if (r <= 4) return 1727 + random(3);
    return 1732;
  }
  return base;
}

int32_t rndindepmnr2(int32_t nation, int32_t chance) {
  // The draw stands first, so each call spends exactly one whatever the nation.
  if (random(100) < chance && isone(nation, {25, 26, 53, 78})) return 1715;
  return 198;
}
