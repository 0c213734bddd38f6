/*
 * Works out the magic levels a commander can use, and from them his priestly powers and research.
 * getpath is the centre: it starts from the stored level, adds blessings, surroundings,
 * enchantments, items and type bonuses, then applies the halvings and the percentage. Group
 * requests come back into it once per path. magicsum, priestlvl and hasanypath read the stored
 * levels instead and so miss those changes. comresearch switches pathresearchflag on around its
 * own path sum.
 */
#include "game/rules_paths.h"
#include "game/fxcodes.h"
#include "game/records_numbers.h"
#include <algorithm>
#include <initializer_list>
#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "game/rules_alliance.h"
#include "game/rules_orvane.h"
#include "game/enchantments.h"
#include "game/items_fx.h"

// While set, getpath skips the halving for muteness. It is shared by all callers, so whoever sets
// it must clear it right after.
int32_t pathresearchflag = 0;

namespace {


// Second status word bits that raise paths.
constexpr uint64_t B2_EARTH = 0x1000;
constexpr uint64_t B2_STORMAIR = 0x2000;
constexpr uint64_t B2_ALLPLUS1 = 0x80;
constexpr uint64_t B2_ALLPLUS2 = 0x20000;
constexpr uint64_t B2_FIRE = 0x40000;
constexpr uint64_t B2_WATER = 0x80000;
constexpr uint64_t B2_NATURE = 0x100000;

// Enchantments that raise paths.
enum { EN_LOCALSTORM = 1, EN_GLOBALSTORM = 16, EN_ASTRAL = 40, EN_HOLY = 91 };

// Hero abilities.
enum { HERO_HALFMAGIC = 105, HERO_RESEARCH = 103 };

enum {
  FX_SEAMAGIC = 50,
  FX_LANDMAGIC = 51,
  FX_AWAYMAGIC = 52,
  FX_NOMAGIC = 180,
  FX_PATHPERCENT = 187,
  FX_RESEARCHER = 248,
  FX_SLOTHRESEARCH = 272,
  FX_DRAINIMMUNE = 273,
  FX_INSPIRINGRES = 341,
  FX_MAGICIMMUNE = 451,
};

// Item ability codes that boost paths.
enum { IB_PATH0 = 10, IB_ELEMENTAL = 20, IB_SORCERY = 21, IB_NOHOLY = 22, IB_FIREASTRAL = 119 };

enum { NATT_BLESSPRIEST = 122, NATT_UNHOLY = 123, NATT_MANIKIN = 124 };

// The commander's unit, -1 none; a number outside the table stops the program.
int32_t comunit(int32_t cnr, const char *msg) {
  // A negative number is not caught here; callers must turn it away before com is indexed.
  quitif(cnr >= MAXCOMS, msg);
  int32_t u = com[cnr].unr;
  if (u < 0) return -1;
  quitif(u >= MAXUNITS, msg);
  return u;
}

bool onmap(int32_t lnr) { return lnr >= 0 && lnr < MAXLANDS; }

int32_t itemboost(int32_t item, int32_t path) {
  const itemrow &it = itemdata[item];
  int32_t b = 0;
  // The list ends at the first zero code. Several codes on one item add up when they cover the
  // same path.
  for (int32_t i = 0; i < ITEMFX && it.fxid[i]; i++) {
    int32_t code = it.fxid[i], v = it.fxval[i];
    if (code >= IB_PATH0 && code <= IB_PATH0 + (int32_t)P_HOLY) {
      if (code - IB_PATH0 == path) b += v;
    } else if (code == IB_ELEMENTAL) {
      if (path <= P_EARTH) b += v;
    } else if (code == IB_SORCERY) {
      if (path >= P_ASTRAL && path <= P_BLOOD) b += v;
    } else if (code == IB_NOHOLY) {
      if (path <= P_BLOOD) b += v;
    } else if (code == IB_FIREASTRAL) {
      // This code gives a fixed 2, whatever value the item stores.
      if (path == P_FIRE || path == P_ASTRAL) b += 2;
    }
  }
  return b;
}

// Relies on the paths of a group being numbered in a row. Each is worked out in full, so rounding
// happens per path, not on the sum.
int32_t groupsum(int32_t cnr, int32_t first, int32_t last) {
  int32_t s = 0;
  for (int32_t p = first; p <= last; p++) s += getpath(cnr, p);
  return s;
}

bool feebleminded(int32_t u) { return (unit[u].aff & AFF_FEEBLEMINDED) != 0; }

}  // namespace

int32_t getpath(int32_t cnr, int32_t path) {
  if (cnr < 0) return 0;
  int32_t u = comunit(cnr, "getpath: bad cnr");
  if (u < 0) return 0;
  unitrec &un = unit[u];
  // Few have any of these: one walk spares the four lookups.
  const bool magicfx = anyfxslot(u, {FX_NOMAGIC, FX_SEAMAGIC, FX_LANDMAGIC, FX_AWAYMAGIC, FX_PATHPERCENT});
  // Stands before the groups, so these units answer 0 for a sum as well.
  if (feebleminded(u) || (magicfx && getunitfx(u, FX_NOMAGIC, 1) > 0)) return 0;
  switch (path) {
    case PG_ELEMENTAL: return groupsum(cnr, P_FIRE, P_EARTH);
    case PG_SORCERY: return groupsum(cnr, P_ASTRAL, P_BLOOD);
    case PG_NOHOLY: return groupsum(cnr, P_FIRE, P_BLOOD);
    case PG_NOBLOOD: return groupsum(cnr, P_FIRE, P_NATURE);
    case PG_ALL: return groupsum(cnr, P_FIRE, P_HOLY);
  }
  if (path < 0 || path > P_HOLY) return 0;

  int32_t l = com[cnr].paths[path];
  // Blessings strengthen a path but do not open one the commander lacks. The two general ones
  // stack to 3.
  if (l > 0) {
    if (path == P_EARTH && (un.ben2 & B2_EARTH)) l++;
    if (path <= P_BLOOD) {
      if (un.ben2 & B2_ALLPLUS2) l += 2;
      if (un.ben2 & B2_ALLPLUS1) l++;
    }
    if (path == P_FIRE && (un.ben2 & B2_FIRE)) l++;
    if (path == P_WATER && (un.ben2 & B2_WATER)) l++;
    if (path == P_NATURE && (un.ben2 & B2_NATURE)) l++;
  }
  int32_t lnr = un.lnr;
  // The one bonus applied without a level test: it can open a path from 0, and the later steps
  // then build on it.
  if (magicfx && onmap(lnr)) l += getunitfx(u, (landgeo[lnr].terrain & TER_SEA) ? FX_SEAMAGIC : FX_LANDMAGIC, 1);
  if (magicfx && l > 0 && lnr != un.home) l += getunitfx(u, FX_AWAYMAGIC, 1);
  if (l > 0) {
    // A local and a global storm together still give only one level.
    if (path == P_AIR && (un.ben2 & B2_STORMAIR) &&
        ((onmap(lnr) && findench(EN_LOCALSTORM, lnr, -1) >= 0) || findench(EN_GLOBALSTORM, -1, -1) >= 0))
      l++;
    if (path == P_ASTRAL && onmap(lnr) && findench(EN_ASTRAL, lnr, -1) >= 0) l++;
    // Lifts holy 1 to 2 and leaves higher levels alone.
    if (path == P_HOLY && l == 1 && onmap(lnr) && findench(EN_HOLY, lnr, -1) >= 0) l++;
  }

  // An item counts once while it is among the last three distinct items counted.
  int32_t recent[3] = {0, 0, 0};
  for (int32_t s = 0; s < COMITEMS && l >= 1; s++) {
    int32_t it = com[cnr].items[s];
    if (it <= 0 || it >= ITEMROWS) continue;
    if (it == recent[0] || it == recent[1] || it == recent[2]) continue;
    recent[2] = recent[1];
    recent[1] = recent[0];
    // For items 7, 8, 7 the second 7 is skipped; for 7, 8, 9, 10, 7 the first has been pushed out
    // and the last counts again.
    recent[0] = it;
    l += itemboost(it, path);
  }

  int32_t m = un.mnr;
  if (path <= P_BLOOD && l > 0) l += getmonfx(m, IB_PATH0 + path);
  if (l > 0) l += getmonfx(m, IB_NOHOLY);
  // The halvings round up, so they do not take a level of 1 to 0: level 5 through all three goes
  // 3, 2, 1.
  if (com[cnr].heroab == HERO_HALFMAGIC) l = (l + 1) / 2;
  if (l < 1) return 0;
  if ((un.aff & AFF_MUTE) && !pathresearchflag) l = (l + 1) / 2;
  if (un.aff & AFF_DEMENTIA) l = (l + 1) / 2;
  // The walk saw his items only if his body names him back.
  int32_t pct = magicfx || un.cnr != cnr ? getitemfx(cnr, FX_PATHPERCENT, 0) : 0;
  // This rounds down and can end a path: at 50 percent level 3 becomes 1 and level 1 becomes 0.
  if (pct >= 1) l = l * pct / 100;
  return std::max(l, 0);
}

int32_t kingpath(int32_t knr, int32_t path) {
  if (knr < FIRSTNATION || knr >= MAXKINGDOMS || path < 0 || path >= NPATHS) return 0;
  return kingdom[knr].godpaths[path];
}

int32_t godpath(int32_t knr, int32_t path) {
  if (knr < FIRSTNATION || knr >= MAXKINGDOMS) return 0;
  // A team leader number below FIRSTNATION is caught by the range test in kingpath and gives 0.
  return kingpath(kingdom[knr].teamleader, path);
}

int32_t bestlandpath(int32_t owner, int32_t lnr, int32_t path) {
  int32_t best = 0;
  for (int32_t c = 0; c <= highestcom; c++) {
    int32_t u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != owner || unit[u].lnr != lnr) continue;
    // Compares usable levels, with all bonuses, not stored ones; without a matching commander the
    // answer stays 0.
    best = std::max(best, getpath(c, path));
  }
  return best;
}

int32_t magicsum(int32_t cnr) {
  if (cnr < 0) return 0;
  int32_t u = comunit(cnr, "magicsum: bad cnr");
  if (u < 0 || feebleminded(u)) return 0;
  int32_t s = 0;
  for (int32_t p = P_FIRE; p <= P_BLOOD; p++) s += com[cnr].paths[p];
  return s;
}

int32_t priestlvl(int32_t cnr) {
  if (cnr < 0) return 0;
  int32_t u = comunit(cnr, "priestlvl: bad cnr");
  if (u < 0 || feebleminded(u)) return 0;
  return com[cnr].paths[P_HOLY];
}

int32_t hasanypath(int32_t cnr) {
  if (cnr < 0) return 0;
  if (comunit(cnr, "hasanypath: bad cnr") < 0) return 0;
  for (int32_t p = P_FIRE; p <= P_HOLY; p++)
    if (com[cnr].paths[p] >= 1) return 1;
  return 0;
}

// Holy counts here, so a pure priest passes; what this adds to hasanypath is the test for
// feeblemindedness.
int32_t ismage(int32_t cnr) {
  if (cnr < 0) return 0;
  int32_t u = comunit(cnr, "ismage: bad cnr");
  if (u < 0 || feebleminded(u)) return 0;
  return hasanypath(cnr);
}

namespace {

// The holy level usable for reanimation and the commander's unit; 0 when
// there is none.
int32_t priesthood(int32_t cnr, const char *msg, int32_t *u) {
  // *u is left unset on this way out, so callers must test the level before they read the unit.
  if (cnr < 0) return 0;
  *u = comunit(cnr, msg);
  if (*u < 0) return 0;
  int32_t h = getpath(cnr, P_HOLY);
  return h < 1 ? 0 : h;
}

}  // namespace

int32_t canbless(int32_t cnr) {
  int32_t u;
  int32_t h = priesthood(cnr, "canbless: bad cnr", &u);
  if (!h) return 0;
  int32_t k = unit[u].owner;
  // Kingdoms with either attribute are ruled out here; undeadpriest and unholypriest each require
  // one of the two.
  if (natattr(k, NATT_MANIKIN) > 0 || natattr(k, NATT_UNHOLY) > 0) return 0;
  if (isundead(u) || isdemon(u) || natattr(k, NATT_BLESSPRIEST) > 0) return h;
  return 0;
}

int32_t undeadpriest(int32_t cnr) {
  int32_t u;
  int32_t h = priesthood(cnr, "undeadpriest: bad cnr", &u);
  if (!h) return 0;
  return isundead(u) && natattr(unit[u].owner, NATT_MANIKIN) > 0 ? h : 0;
}

int32_t unholypriest(int32_t cnr) {
  int32_t u;
  int32_t h = priesthood(cnr, "unholypriest: bad cnr", &u);
  if (!h || natattr(unit[u].owner, NATT_UNHOLY) <= 0) return 0;
  return isundead(u) || isdemon(u) || getpath(cnr, P_DEATH) >= 1 ? h : 0;
}

int32_t comresearch(int32_t cnr, int32_t extra) {
  if (cnr < 0) return 0;
  int32_t u = comunit(cnr, "comresearch: bad cnr");
  if (u < 0) return 0;
  const unitrec &un = unit[u];
  pathresearchflag = 1;
  // Path levels summing to 4 with no extra give 8, and the flat 5 below makes 13.
  int32_t r = 2 * groupsum(cnr, P_FIRE, P_BLOOD) + 2 * extra;
  pathresearchflag = 0;
  if (r > 0) r += 5;
  // This ability is a floor, not an addition, and lets a commander without paths research at all.
  r = std::max(r, getitemfx(cnr, FX_RESEARCHER, 0));
  if (r == 0) return 0;
  // One point for each threshold reached: 120 experience passes 15, 50 and 100 and adds 3.
  for (int32_t t : {15, 50, 100, 200, 400})
    if (un.xp >= t) r++;
  r += getitemfx(cnr, AB_RESEARCHBONUS, 1);
  if (com[cnr].heroab == HERO_RESEARCH) r += com[cnr].herolvl / 10;
  int32_t lnr = un.lnr;
  if (onmap(lnr)) {
    r += std::clamp(getlandscale(lnr, 1), -3, 3) * getitemfx(cnr, FX_SLOTHRESEARCH, 1);
    if (getitemfx(cnr, FX_MAGICIMMUNE, 0) <= 0) {
      int32_t x = scaleidx(std::clamp(getlandscale(lnr, 5), -3, 3));
      // Under a foreign orvane a positive x is lost while a negative one still counts. Drain
      // immunity removes the negative side in both cases.
      bool foreign = friendlyorv(un.owner, lnr) < 0;
      if (getitemfx(cnr, FX_DRAINIMMUNE, 0) > 0) {
        if (!foreign && x >= 0) r += x;
      } else if (!foreign || x <= 0) {
        r += x;
      }
    }
    r += landfxsum(lnr, un.owner, FX_INSPIRINGRES, 0);
  }
  // Dementia has already halved each path level in getpath and halves the total again, rounding
  // down: 13 gives 6. Whoever got past the zero test above keeps at least 1.
  if (un.aff & AFF_DEMENTIA) return std::max(r / 2, 1);
  return std::max(r, 1);
}
