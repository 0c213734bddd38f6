// Throne distances on the shipped mid-size map: the bounded breadth-first
// landdist against the depth-first search it replaced, side by side.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/records_land.h"
#include "game/runpaths.h"
#include "tests/worldmap/landdistref.h"
#include "worldmap/mapfile.h"
#include "worldmap/nbors.h"
#include "worldmap/picture.h"

namespace {

// maps/ of the source tree, from build/<type>/ where the benchmark runs.
void loadmidsize() {
  static bool done = false;
  if (done) return;
  done = true;
  dbglevel = 0;
  char exe[PATHSIZE];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) abort();
  exe[n] = 0;
  *strrchr(exe, '/') = 0;
  if (snprintf(mappath, PATHSIZE, "%s/../../maps", exe) >= PATHSIZE) abort();
  if (const char *env = getenv("ORV4_MAPS")) mystrcpy(mappath, env, PATHSIZE);
  mystrcpy(localmappath, mappath, PATHSIZE);
  if (readmapfile("", "midsize.map", 1) != 1 || FindCapitals("", mapimagename) != 1 ||
      readmapfile("", "midsize.map", 3) != 1) {
    fprintf(stderr, "midsize map not found in %s\n", mappath);
    abort();
  }
  // Half the throne sites hold thrones already, as during their placement.
  int32_t k = 0;
  for (int32_t p = 1; p <= landcount; p++)
    if ((landgeo[p].terrain & TER_THRONE) && k++ % 2 == 0) land[p].lflags |= 1;
  for (int32_t p = 1; p <= landcount; p++)
    if (thronedist(p) != landdistref::thronedist(p)) abort();
}

void BM_ThronedistBounded(benchmark::State &state) {
  loadmidsize();
  for (auto _ : state)
    for (int32_t p = 1; p <= landcount; p++) benchmark::DoNotOptimize(thronedist(p));
  state.SetItemsProcessed(state.iterations() * landcount);
}
BENCHMARK(BM_ThronedistBounded)->Unit(benchmark::kMicrosecond);

void BM_ThronedistLiteral(benchmark::State &state) {
  loadmidsize();
  for (auto _ : state)
    for (int32_t p = 1; p <= landcount; p++) benchmark::DoNotOptimize(landdistref::thronedist(p));
  state.SetItemsProcessed(state.iterations() * landcount);
}
BENCHMARK(BM_ThronedistLiteral)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
