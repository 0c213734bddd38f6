// One generated map of the largest kind: 1495 provinces on 4000 x 3000
// pixels, picture and map file written into a directory of the run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_land.h"
#include "mapgen/randommap.h"

// game/settings.h names a setting "benchmark", which the library's namespace takes.
void resetsettings();

namespace {

void BM_RandomMap1495(benchmark::State &state) {
  dbglevel = 0;
  char dir[] = "/tmp/mapgenbenchXXXXXX";
  if (!mkdtemp(dir)) abort();
  resetsettings();  // not text-only and log level 0: no phase lines
  for (auto _ : state) {
    seedrandom(4242);
    csrand(4242);
    CreateRandomMap("bench", dir, 4000, 3000, 1495, 0.3f, 0.45f, 0.2f, 0, 0, 50, 1, 0, 150, 3, 4.0f);
    writemapfile((std::string(dir) + "/bench.map").c_str(), "bench", 0);
  }
  state.counters["provinces"] = landcount;
  for (const char *f : {"/bench.map", "/bench.rgb"}) remove((std::string(dir) + f).c_str());
  rmdir(dir);
}
BENCHMARK(BM_RandomMap1495)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
