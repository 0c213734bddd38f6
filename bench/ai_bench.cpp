// An all-computer game of full size, 1504 provinces on a grid held by 40
// computer nations with independents between them, at three army sizes:
// one hosted turn, and the computer players' phase alone, with the time per
// commander beside it so that the sizes compare in one run.
#include <benchmark/benchmark.h>

#include <ftw.h>
#include <unistd.h>

#include <ctime>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ai/driver.h"
#include "bench/gamedirfiles.h"
#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/armies.h"
#include "game/guardwords.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/runpaths.h"
#include "gamedata/general.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "host/aiphase.h"
#include "host/hostturn.h"
#include "tests/support/game/fixturegame.h"

// From game/settings.h, whose setting "benchmark" would hide the library's
// namespace here.
extern int32_t textonly;
extern int32_t superhost;
void resetsettings();

namespace {

const char *const AIGAME = "aiworld";
constexpr int32_t AIW = 47, AIH = 32;  // the grid: 47 x 32 = 1504 provinces
constexpr int32_t AIFIRST = 5, AINATIONS = 40, AIARMY = 15;

gamedirfiles aifiles;
std::string aigamedir() { return std::string(savepath) + "/" + AIGAME; }


// The nation of a grid cell: blocks of 6 x 7 cells, independents on the
// block borders.
int32_t aicellowner(int32_t x, int32_t y) {
  if (x % 6 == 0 || y % 7 == 0) return 0;
  int32_t b = x / 6 + 8 * (y / 7);
  return b < AINATIONS ? AIFIRST + b : 0;
}

void aiaddnbr(int32_t a, int32_t b) {
  for (int32_t i = 0; i < MAXNBR; i++)
    if (landgeo[a].nbr[i] == 0) {
      landgeo[a].nbr[i] = static_cast<int16_t>(b);
      return;
    }
}

// The fixture game grown to a full map of computer nations, each with
// armies of AIARMY troops, `armies` in all.
void aimakegame(int32_t armies) {
  enterbenchdir();
  resetsettings();
  textonly = 1;
  // A game of computers alone ends at its first hosting unless hosted on.
  superhost = 1;
  dbglevel = 0;
  initgeneral();
  setguardwords();
  makefixturegame();
  highestmon = FIXMONSTERTYPE;
  const landrec farm = land[FIXTUREPROVS - 1];
  const landgeorec farmgeo = landgeo[FIXTUREPROVS - 1];
  landcount = AIW * AIH;
  for (int32_t p = 1; p <= landcount; p++) {
    land[p] = farm;
    landgeo[p] = farmgeo;
    memset(landgeo[p].nbr, 0, sizeof landgeo[p].nbr);
    memset(landgeo[p].nbrspec, 0, sizeof landgeo[p].nbrspec);
    landgeo[p].terrain = TER_FARM;
    const int32_t x = (p - 1) % AIW, y = (p - 1) / AIW;
    land[p].owner = land[p].fortowner = static_cast<int16_t>(aicellowner(x, y));
    land[p].fort = static_cast<uint8_t>(x % 6 == 3 && y % 7 == 3 ? 1 : 0);
    land[p].defence = 0;
    land[p].population = 1000;
    snprintf(land[p].name, LANDNAMELEN, "Field %d", p);
  }
  for (int32_t p = 1; p <= landcount; p++) {
    const int32_t x = (p - 1) % AIW, y = (p - 1) / AIW;
    // Six neighbours, as the cells of a map picture have.
    const int32_t d[6][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, -1}, {-1, 1}};
    for (auto &o : d) {
      int32_t nx = x + o[0], ny = y + o[1];
      if (nx >= 0 && nx < AIW && ny >= 0 && ny < AIH) aiaddnbr(p, ny * AIW + nx + 1);
    }
  }
  const int32_t list[] = {FIXTROOPTYPE, -2, FIXLEADERTYPE, -3, FIXTROOPTYPE, -4, FIXLEADERTYPE, -1};
  for (int32_t k = AIFIRST; k < AIFIRST + AINATIONS; k++) {
    kingdomrec &r = kingdom[k];
    if (k > FIXC) clearkingdom(k);
    r.controller = CTRL_AI;
    r.ailevel = 2;
    r.aitype = static_cast<int16_t>(1 + k % 3);
    r.gold = 800;
    r.teamleader = static_cast<int16_t>(k);
    if (k > FIXC) r.god = -1, r.prophet = -1;
    snprintf(r.name, KDMNAMELEN, "Realm %d", k);
    memcpy(nationdata[k].recruit, list, sizeof list);
    r.capital = -1;
  }
  for (int32_t p = 1; p <= landcount; p++) {
    const int32_t o = land[p].fortowner;
    if (o >= AIFIRST && land[p].fort && kingdom[o].capital < 0) kingdom[o].capital = static_cast<int16_t>(p);
  }
  // Every nation has its god at home.
  for (int32_t k = FIXC + 1; k < AIFIRST + AINATIONS; k++) {
    const int32_t at = kingdom[k].capital >= 1 ? kingdom[k].capital : 1;
    const int32_t god = popgang(FIXTROOPTYPE, FIXGODTYPE, 0, k, at);
    quitif(god < 0, "bench: no god");
    kingdom[k].god = static_cast<int16_t>(god);
    unit[com[god].unr].ben2 |= BEN2_PRETENDER;
  }
  // Each nation at war with the nations of the blocks beside it.
  for (int32_t a = AIFIRST; a < AIFIRST + AINATIONS; a++)
    for (int32_t b = AIFIRST; b < AIFIRST + AINATIONS; b++) {
      int32_t ba = a - AIFIRST, bb = b - AIFIRST;
      int32_t dx = ba % 8 - bb % 8, dy = ba / 8 - bb / 8;
      warmatrix[a][b] = (a != b && dx * dx + dy * dy <= 2) ? 5 : 0;
    }
  // The armies stand in their nations' provinces, spread over every block.
  std::vector<int32_t> owned[AIFIRST + AINATIONS];
  for (int32_t p = 1; p <= landcount; p++)
    if (land[p].owner >= AIFIRST) owned[land[p].owner].push_back(p);
  for (int32_t i = 0; i < armies; i++) {
    const int32_t k = AIFIRST + i % AINATIONS;
    const std::vector<int32_t> &l = owned[k];
    if (l.empty()) continue;
    popgang(FIXTROOPTYPE, FIXLEADERTYPE, AIARMY, k, l[(i / AINATIONS * 7) % l.size()]);
  }
  relistunits();
  writefixturegame(AIGAME, FIXTURETURN);
  aifiles = readgamedir(aigamedir());
}

int32_t aicommanders() {
  int32_t n = 0;
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = com[c].unr;
    n += u >= 0 && unit[u].hp > 0 && unit[u].owner >= AIFIRST;
  }
  return n;
}

int32_t aiunits() {
  int32_t n = 0;
  for (int32_t u = 0; u <= highestunit; u++) n += unit[u].hp > 0;
  return n;
}

void BM_AiHostedTurn(benchmark::State &state) {
  const int32_t armies = static_cast<int32_t>(state.range(0));
  aimakegame(armies);
  state.counters["units"] = aiunits();
  state.counters["commanders"] = aicommanders();
  for (auto _ : state) {
    state.PauseTiming();
    writegamedir(aigamedir(), aifiles);
    state.ResumeTiming();
    hostturn(AIGAME, -1);
  }
}
BENCHMARK(BM_AiHostedTurn)->Arg(500)->Arg(1500)->Arg(4500)->Unit(benchmark::kMillisecond)->Iterations(2);

// The computer players' phase alone, on the tables as the game was made.
void BM_AiPhase(benchmark::State &state) {
  const int32_t armies = static_cast<int32_t>(state.range(0));
  aimakegame(armies);
  static std::vector<unitrec> units;
  static std::vector<comrec> coms;
  static std::vector<landrec> lands;
  static std::vector<kingdomrec> kingdoms;
  units.assign(unit, unit + highestunit + 1);
  coms.assign(com, com + highestcom + 1);
  lands.assign(land, land + landcount + 1);
  kingdoms.assign(kingdom, kingdom + MAXKINGDOMS);
  const int32_t top = highestunit, ctop = highestcom, coms0 = aicommanders();
  state.counters["units"] = aiunits();
  state.counters["commanders"] = coms0;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(units.begin(), units.end(), unit);
    for (int32_t u = top + 1; u <= highestunit; u++) clearunit(u);
    std::copy(coms.begin(), coms.end(), com);
    for (int32_t c = ctop + 1; c <= highestcom; c++) clearcom(c);
    std::copy(lands.begin(), lands.end(), land);
    std::copy(kingdoms.begin(), kingdoms.end(), kingdom);
    highestunit = top;
    highestcom = ctop;
    relistunits();
    seedrandom(1234);
    state.ResumeTiming();
    // Processor time: a shared machine's load would blur the comparison of sizes.
    const std::clock_t t0 = std::clock();
    host_ai();
    seconds += static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC;
  }
  state.counters["us_per_commander"] =
      coms0 > 0 ? 1e6 * seconds / static_cast<double>(state.iterations()) / coms0 : 0.0;
}
BENCHMARK(BM_AiPhase)->Arg(500)->Arg(1500)->Arg(4500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
