/*
 * Builds the empty game that the independents tests populate, and reads back what was made there.
 * indepgame comes first: it clears the records and sets the era and the province count. The
 * queries then walk a province's commander and unit lists or scan the unit array.
 */
#include "tests/worldmap/indepfixture.h"

#include <cstring>

#include "foundation/fatal.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "gamedata/items.h"
#include "magic/magicinit.h"

void indepgame(int32_t n, int32_t era) {
  cleargame(1);
  clearlands();
  memset(landgeo, 0, sizeof landgeo);
  landcount = n;
  gameinfo.era = (uint16_t)era;
  for (int32_t p = 1; p <= n; p++) {
    land[p].population = 100;
    land[p].poptype = 99;
  }
  initmagic();
  lastgang = {-1, -1, -1, -1, 0};
  dbglevel = 1;
}

std::vector<int32_t> comsin(int32_t lnr) {
  std::vector<int32_t> v;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) v.push_back(c);
  return v;
}

std::vector<int32_t> comtypes(int32_t lnr) {
  std::vector<int32_t> v;
  for (int32_t c : comsin(lnr)) v.push_back(unit[com[c].unr].mnr);
  return v;
}

std::vector<int32_t> squadtypes(int32_t snr) {
  std::vector<int32_t> v;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp > 0 && unit[u].snr == snr && unit[u].cnr < 0) v.push_back(unit[u].mnr);
  return v;
}

int32_t squadsof(int32_t cnr) {
  int32_t n = 0;
  for (int32_t k = 0; k < COMSQUADS; k++) n += com[cnr].snr[k] != -1;
  return n;
}

int32_t troopsin(int32_t lnr) {
  int32_t n = 0;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) n += unit[u].cnr < 0;
  return n;
}

int32_t hasitem(int32_t cnr, const char *name) {
  int32_t it = mitemnr(name);
  // An item number of 0 or less does not count as carried, whatever the slots hold.
  for (int32_t k = 0; k < COMITEMS; k++)
    if (it > 0 && com[cnr].items[k] == it) return 1;
  return 0;
}
