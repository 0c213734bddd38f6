// Plain battles of N against N, fought hidden: the cost of one battle turn
// as the armies double, and with the same armies spread over the whole unit
// table (the loops follow the field, not the tables); and 500 storming a
// fort with walls and towers against 500 defenders beside the open 500.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/grid.h"
#include "battleview/massobjects.h"
#include "foundation/fatal.h"
#include "game/battleprov.h"
#include "game/records_land.h"
#include "game/rules_predicates.h"
#include "tests/support/battle/battlekinds.h"
#include "tests/support/battle/plainbattle.h"

extern int32_t textonly;  // game/settings.h's name "benchmark" hides the library's

namespace {

void BM_PlainBattle(benchmark::State &state) {
  dbglevel = 0;
  int32_t n = (int32_t)state.range(0), spread = (int32_t)state.range(1);
  int64_t turns = 0;
  for (auto _ : state) {
    state.PauseTiming();
    plainbattle(n, spread);
    forgetbattlefields();  // each iteration's battle makes its own field
    state.ResumeTiming();
    benchmark::DoNotOptimize(fightbattle(2024, 0, 0));
    turns += battleturn > 0 ? battleturn : 1;
  }
  state.counters["turns"] = benchmark::Counter((double)turns, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlainBattle)
    ->Args({250, 0})
    ->Args({500, 0})
    ->Args({250, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_SiegeBattle(benchmark::State &state) {
  dbglevel = 0;
  int32_t n = (int32_t)state.range(0);
  int64_t turns = 0;
  for (auto _ : state) {
    state.PauseTiming();
    kindbattle("siege", n, 0);
    forgetbattlefields();
    state.ResumeTiming();
    benchmark::DoNotOptimize(fightbattle(2024, 0, 0));
    turns += battleturn > 0 ? battleturn : 1;
  }
  state.counters["turns"] = benchmark::Counter((double)turns, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SiegeBattle)->Args({500})->Unit(benchmark::kMillisecond)->Iterations(3);

// Twelve hidden fields made afresh, four climates of three provinces: the
// heights, the plants' first fill and walks, as a battle without a window
// makes them.
void BM_HiddenFields(benchmark::State &state) {
  dbglevel = 0;
  plainbattle(10, 0);
  const int32_t wastextonly = textonly;
  textonly = 1;
  static const uint32_t climates[] = {0, TER_FOREST, TER_SWAMP, TER_WASTE};
  for (auto _ : state) {
    for (int32_t i = 0; i < 12; i++) {
      landgeo[PB_LAND].terrain = climates[i % 4];
      landgeo[PB_LAND].hfseed = 7000 + 97 * i;
      land[PB_LAND].scales[SC_COLD] = static_cast<int8_t>(i / 4 - 1);
      batland = PB_LAND;
      bg.w = 60, bg.h = 30;
      forgetbattlefields();
      lbm("random", 0, 1, 0);
      benchmark::DoNotOptimize(mbgrid[(200 << 10) + 200]);
    }
  }
  textonly = wastextonly;
}
BENCHMARK(BM_HiddenFields)->Unit(benchmark::kMillisecond);

// Keeps each run's time per battle and battle turns for the figures.
struct figures : benchmark::ConsoleReporter {
  struct run {
    double battle, turns;
  };
  std::map<std::string, run> runs;
  void ReportRuns(const std::vector<Run> &rs) override {
    for (const Run &r : rs) {
      double t = r.GetAdjustedRealTime();
      auto it = r.counters.find("turns");
      runs[r.benchmark_name()] = {t, it == r.counters.end() ? 1.0 : (double)it->second};
    }
    ConsoleReporter::ReportRuns(rs);
  }
};

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  figures rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  auto get = [&](const char *name) { return rep.runs[std::string("BM_PlainBattle/") + name + "/iterations:3"]; };
  figures::run a = get("250/0"), b = get("500/0"), s = get("250/1");
  if (a.battle <= 0 || a.turns <= 0) return 0;  // filtered out
  printf("whole battle 500 against 250: %.2f\n", b.battle / a.battle);
  printf("growth per battle turn: %.2f\n", (b.battle / b.turns) / (a.battle / a.turns));
  printf("spread per battle turn: %.2f\n", (s.battle / s.turns) / (a.battle / a.turns));
  figures::run g = rep.runs["BM_SiegeBattle/500/iterations:3"];
  if (g.battle > 0 && g.turns > 0 && b.turns > 0)
    printf("siege per battle turn: %.2f\n", (g.battle / g.turns) / (b.battle / b.turns));
  benchmark::Shutdown();
  return 0;
}
