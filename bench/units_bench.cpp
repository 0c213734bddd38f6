// Creating and killing units and commanders at the scale of a full game.
#include <benchmark/benchmark.h>
#include <cstring>
#include "foundation/random.h"
#include "game/commanders.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/units.h"
#include "gamedata/monsters.h"

namespace {

enum { SOLDIER = 6998, LEADER = 6999, UNITS = 150000, COMS = 9000 };

void setup() {
  for (int32_t t : {SOLDIER, LEADER}) {
    memset(&mondata[t], 0, sizeof mondata[t]);
    strcpy(mondata[t].name, t == SOLDIER ? "Bench Soldier" : "Bench Captain");
    mondata[t].spr = 1;
    mondata[t].hp = 10;
    mondata[t].size = 2;
  }
  clearunits();
  clearcoms();
  seedrandom(1);
}

int32_t unr[UNITS];
int32_t cnr[COMS];

// Every unit and commander alive at once, then all killed: past 32000 units
// every creation searches the table from its start.
void BM_FillAndKill(benchmark::State &state) {
  setup();
  for (auto _ : state) {
    for (int32_t i = 0; i < COMS; i++) cnr[i] = newcom(LEADER, 5 + i % 100);
    for (int32_t i = 0; i < UNITS; i++) unr[i] = newunit(SOLDIER, 5 + i % 100, NU_NORMAL);
    for (int32_t i = 0; i < UNITS; i++) killunit(unr[i]);
    for (int32_t i = COMS - 1; i >= 0; i--) killcom(cnr[i]);
    benchmark::DoNotOptimize(highestunit);
  }
  state.SetItemsProcessed(state.iterations() * (UNITS + COMS));
}
BENCHMARK(BM_FillAndKill)->Unit(benchmark::kMillisecond);

// Each unit and commander killed right after it was made.
void BM_CreateKillOneByOne(benchmark::State &state) {
  setup();
  for (auto _ : state) {
    for (int32_t i = 0; i < COMS; i++) killcom(newcom(LEADER, 5 + i % 100));
    for (int32_t i = 0; i < UNITS; i++) killunit(newunit(SOLDIER, 5 + i % 100, NU_NORMAL));
    benchmark::DoNotOptimize(highestunit);
  }
  state.SetItemsProcessed(state.iterations() * (UNITS + COMS));
}
BENCHMARK(BM_CreateKillOneByOne)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
