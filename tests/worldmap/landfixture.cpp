/*
 * SetUp copies the site and nation tables aside and TearDown copies them back, so a test may patch
 * rows freely in between. Within a test emptyworld has to run first, because it clears the game
 * and wipes the terrain and neighbours of every province; link, chain, setterrain and addnation
 * then add what the case needs. The tables, the land records and poplcalls are globals, so
 * whatever is not put back here carries over into the next test.
 */
#include "tests/worldmap/landfixture.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "foundation/fatal.h"
#include "foundation/timers.h"
#include "frontend/gamesettings.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/reset.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "worldmap/independents.h"
#include "worldmap/landsetup.h"
#include "worldmap/mapfile.h"
#include "worldmap/nbors.h"
#include "worldmap/startpos.h"

std::vector<std::pair<int32_t, int32_t>> poplcalls;
void recordpopl(int32_t lnr, int32_t s) { poplcalls.push_back({lnr, s}); }

namespace {
std::unique_ptr<siterow[]> savedsites;
std::unique_ptr<nationrow[]> savednations;
}  // namespace

void LandTest::SetUp() {
  savedsites.reset(new siterow[SITEROWS]);
  memcpy(savedsites.get(), sitedata, sizeof sitedata);
  savednations.reset(new nationrow[NATIONROWS]);
  memcpy(savednations.get(), nationdata, sizeof nationdata);
  poplcalls.clear();
}

void LandTest::TearDown() {
  memcpy(sitedata, savedsites.get(), sizeof sitedata);
  memcpy(nationdata, savednations.get(), sizeof nationdata);
  // Tests point initlands_popl at recordpopl, so the real function has to be hooked up again.
  initlands_popl = popl;
  startposclock = timems;
  startpostimerule = 1;
}

void emptyworld(int32_t n) {
  cleargame(1);
  dbglevel = 2;
  dbgreset();
  for (int32_t p = 0; p < MAXLANDS; p++) {
    memset(&landgeo[p], 0, sizeof landgeo[p]);
    // Forty provinces make a row: province 41 gets x 20 and y 20.
    landgeo[p].x = (int16_t)(10 * (p % 40) + 10);
    landgeo[p].y = (int16_t)(10 * (p / 40) + 10);
    landgeo[p].terrain = p ? (uint32_t)TER_SMALL : 0u;
  }
  landcount = n;
  resetmapsettings();
  gameinfo.era = 2;
  gameinfo.victory = VIC_CONQUER;
  gameinfo.gflags = 0;
  for (int32_t &t : thronecount) t = 0;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) kingdom[k].teamleader = (int16_t)k;
}

void link(int32_t a, int32_t b) {
  addnbor(a, b);
  addnbor(b, a);
}

void chain(int32_t from, int32_t to) {
  for (int32_t p = from; p < to; p++) link(p, p + 1);
}

void setterrain(int32_t p, uint32_t bits) { landgeo[p].terrain = bits; }

void addnation(int32_t n, uint16_t controller, std::initializer_list<std::pair<int32_t, int32_t>> attrs) {
  kingdom[n].controller = controller;
  kingdom[n].teamleader = (int16_t)n;
  nationrow &r = nationdata[n];
  // Clears the shipped attributes first, so that only those passed in count.
  for (int32_t i = 0; i < NATIONATTRS; i++) r.featid[i] = 0, r.featval[i] = 0;
  int32_t i = 0;
  for (auto &a : attrs) r.featid[i] = a.first, r.featval[i] = a.second, i++;
}

std::string landlog() {
  std::ifstream f("log.txt", std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}
