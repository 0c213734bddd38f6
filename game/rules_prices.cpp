/*
 * Works out prices from the stored province and commander records and changes neither.
 */
#include "game/rules_prices.h"
#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/rules_alliance.h"

enum { NA_FRIENDLYPOP = 270 };  // value: a population type that welcomes the nation

int32_t defencevalue(int32_t lnr, int32_t d) {
  if (lnr < 0 || lnr > MAXLNR) return 0;
  const landrec &l = land[lnr];
  if (!natattrpair(l.owner, NA_FRIENDLYPOP, l.poptype)) return d;
  // Two gold off, but never below 1: point 10 costs 8, point 3 costs 1.
  return d - 2 > 1 ? d - 2 : 1;
}

int32_t empowercost(int32_t cnr, int32_t path) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "empowercost: bad cnr");
  quitif(path < 0 || path >= NPATHS, "empowercost: bad path");
  int32_t level = com[cnr].paths[path];
  // The first level has its own price of 50; after that level 1 costs 30 and level 3 costs 60.
  return level == 0 ? 50 : (level + 1) * 15;
}
