// The end-of-turn phases of the host on a full-size game of 1504 provinces
// at 75000 and 150000 units: healing, reclaiming, the aftermath, the losers
// and the winners; and the thinning of a nearly full unit table (158000
// units) beside one healing pass of the same table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/benchsquads.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/guardwords.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "gamedata/general.h"
#include "gamedata/monsters.h"
#include "host/phases.h"
#include "tests/support/game/fixturegame.h"

// From game/settings.h, whose setting "benchmark" would hide the library's
// namespace here.
extern int32_t textonly;
void resetsettings();

namespace {

// The fixture grown to full size: a chain of farmland, every tenth province
// a fort, every fortieth besieged by its neighbour nation's army; units
// spread over the map, wounded, one in sixty leading its province's units.
void makeendgame(int32_t units) {
  resetsettings();
  textonly = 1;
  dbglevel = 0;
  initgeneral();
  setguardwords();
  makefixturegame();
  highestmon = FIXMONSTERTYPE;
  gameinfo.winner = -1;
  for (int32_t p = FIXTUREPROVS + 1; p <= MAXLNR; p++) {
    land[p] = land[FIXTUREPROVS - 1];
    landgeo[p] = landgeo[FIXTUREPROVS - 1];
    land[p].owner = land[p].fortowner = static_cast<int16_t>(p % 4 == 0 ? 0 : FIXA + p % 3);
    land[p].fort = static_cast<uint8_t>(p % 10 == 0 ? 1 : 0);
    land[p].orvowner = land[p].owner;
    land[p].orvane = 1;
    if (land[p].fort && p % 40 == 0 && land[p].owner >= FIXA) land[p].owner = land[p].owner == FIXC ? FIXA : FIXC;
    memset(landgeo[p].nbr, 0, sizeof landgeo[p].nbr);
    landgeo[p].nbr[0] = static_cast<int16_t>(p - 1);
    if (p < MAXLNR) landgeo[p].nbr[1] = static_cast<int16_t>(p + 1);
  }
  landcount = MAXLNR;
  for (int32_t u = FIXUNITS; u < units; u++) {
    unitrec &r = unit[u];
    clearunit(u);
    r.owner = static_cast<int16_t>(u % 4 == 0 ? 0 : FIXA + u % 3);
    r.mnr = r.owner == 0 ? FIXMONSTERTYPE : FIXTROOPTYPE;
    r.hp = static_cast<int16_t>(u % 3 == 0 ? 4 : 10);
    r.lnr = static_cast<int16_t>(1 + u % MAXLNR);
    r.home = r.lnr;
    r.age = 20;
  }
  benchsquads(units, [](int32_t u) { return static_cast<int32_t>(unit[u].owner); });
  highestunit = units - 1;
  relistunits();  // the tables were filled in directly
}

void madefor(int32_t units) {
  static int32_t made = 0;
  if (made != units) makeendgame(units);
  made = units;
}

template <void (*PHASE)()>
void BM_Phase(benchmark::State &state) {
  madefor(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) PHASE();
}

void aftermath() { host_aftermath(FIXTURETURN); }

BENCHMARK(BM_Phase<host_heal>)->Name("BM_Heal")->Arg(75000)->Arg(150000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phase<host_reclaim>)->Name("BM_Reclaim")->Arg(75000)->Arg(150000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phase<aftermath>)->Name("BM_Aftermath")->Arg(75000)->Arg(150000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phase<host_losers>)->Name("BM_Losers")->Arg(75000)->Arg(150000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phase<host_winners>)->Name("BM_Winners")->Arg(75000)->Arg(150000)->Unit(benchmark::kMillisecond);

// A nearly full table: 2000 units too many are thinned each time, from a
// copy of the table taken once.
enum { FULLTABLE = MAXUNITS - 2000 };

void BM_Overpop(benchmark::State &state) {
  madefor(FULLTABLE);
  static std::vector<unitrec> saved(unit, unit + FULLTABLE);
  for (auto _ : state) {
    state.PauseTiming();
    memcpy(unit, saved.data(), sizeof(unitrec) * FULLTABLE);
    highestunit = FULLTABLE - 1;
    relistunits();
    state.ResumeTiming();
    host_overpop();
  }
}
BENCHMARK(BM_Overpop)->Unit(benchmark::kMillisecond);

void BM_HealFull(benchmark::State &state) {
  madefor(FULLTABLE);
  for (auto _ : state) host_heal();
}
BENCHMARK(BM_HealFull)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
