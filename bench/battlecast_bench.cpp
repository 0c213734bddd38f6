// Two armies of 200 with 10 mages each, every mage knowing 60 battle spells
// and choosing freely every turn, beside the same battle under plain
// commanders: the cost of a battle turn with the spell choice at work.
#include <benchmark/benchmark.h>

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "foundation/fatal.h"
#include "game/commanders.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/units.h"
#include "magic/spells.h"
#include "tests/support/battle/plainbattle.h"

namespace {

enum { CASTBENCH_MAGES = 10, CASTBENCH_BOOK = 60, CASTBENCH_FIRST = 121 };

// Mage commanders up to ten a side, each with a level in every path and
// gems, and both books of 60 spells.
void castbenchmages() {
  for (int32_t k : {PB_DEF, PB_ATT}) {
    for (int32_t s = 0; s < CASTBENCH_BOOK; s++) addtospellbook(CASTBENCH_FIRST + s, k);
    int32_t have = 0;
    for (int32_t c = 0; c <= highestcom; c++) have += com[c].unr >= 0 && unit[com[c].unr].owner == k;
    for (int32_t i = have; i < CASTBENCH_MAGES; i++) {
      int32_t c = newcom(PB_COMTYPE, k);
      if (c >= 0) setunitlnr(com[c].unr, PB_LAND);
    }
    for (int32_t c = 0; c <= highestcom; c++) {
      if (com[c].unr < 0 || unit[com[c].unr].owner != k) continue;
      for (int32_t p = 0; p < 8; p++) {
        com[c].paths[p] = 2;
        com[c].gems[p] = 3;
      }
      for (int16_t &e : com[c].script) e = 0;
    }
  }
}

void castbenchrun(benchmark::State &state, bool mages) {
  dbglevel = 0;
  int64_t turns = 0;
  for (auto _ : state) {
    state.PauseTiming();
    plainbattle(200, 0);
    if (mages) castbenchmages();
    forgetbattlefields();  // each iteration's battle makes its own field
    state.ResumeTiming();
    benchmark::DoNotOptimize(fightbattle(2024, 0, 0));
    turns += battleturn > 0 ? battleturn : 1;
  }
  state.counters["turns"] = benchmark::Counter((double)turns, benchmark::Counter::kAvgIterations);
  state.counters["s_per_turn"] = benchmark::Counter((double)turns, benchmark::Counter::kIsRate |
                                                                        benchmark::Counter::kInvert);
}

void BM_PlainCommanders(benchmark::State &state) { castbenchrun(state, false); }
void BM_TenMagesASide(benchmark::State &state) { castbenchrun(state, true); }
BENCHMARK(BM_PlainCommanders)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TenMagesASide)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
