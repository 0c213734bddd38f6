// One generated map of the largest kind: 1495 provinces on 4000 x 3000
// pixels, picture and map file written into a directory of the run; and a
// bunch of maps made by child programs one at a time against c at a time.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/records_land.h"
#include "game/runpaths.h"
#include "mapgen/mapbunch.h"
#include "mapgen/randommap.h"
#include "platform/process.h"

extern int32_t rmmapbunch;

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

#ifdef ORV4_BINARY
// The box of a bunch that waits until every map is made, then cancels.
int32_t benchframe(const rmbframe *f) {
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return f->completed >= f->maps ? 1 : 0;
}

double benchbunch(int32_t cpus, int32_t maps) {
  setenv("NUMBER_OF_PROCESSORS", std::to_string(cpus).c_str(), 1);
  rmmapbunch = maps;
  const auto start = std::chrono::steady_clock::now();
  CreateRandomMapBunch(800, 600, 150, 0.3f, 0.45f, 0.2f, 0, 0, 50, 1, 0, 150, 3, 4.0f);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 2c maps one child at a time, then c at a time; the speed-up is the ratio.
void BM_BunchSpeedUp(benchmark::State &state) {
  const int32_t c = (int32_t)state.range(0);
  char dir[] = "/tmp/mapbunchbenchXXXXXX";
  if (!mkdtemp(dir)) abort();
  char old[4096];
  if (!getcwd(old, sizeof old) || chdir(dir) != 0) abort();  // the children's logs go here
  const std::string conf = std::string(dir) + "/conf", maps = std::string(dir) + "/maps";
  mkdir(conf.c_str(), 0700);
  mkdir(maps.c_str(), 0700);
  mystrcpy(confpath, conf.c_str(), PATHSIZE);
  mystrcpy(localmappath, maps.c_str(), PATHSIZE);
  setenv("ORV4_CONF", conf.c_str(), 1);
  setenv("ORV4_LOCALMAPS", maps.c_str(), 1);
  setenv("ORV4_SAVE", dir, 1);
  setenv("TMPDIR", dir, 1);
  mystrcpy(rmbprogram, ORV4_BINARY, sizeof rmbprogram);
  rmb_hooks = {benchframe, nullptr};
  double serial = 0, parallel = 0;
  for (auto _ : state) {
    serial = benchbunch(1, 2 * c);
    parallel = benchbunch(c, 2 * c);
  }
  state.counters["serial_s"] = serial;
  state.counters["parallel_s"] = parallel;
  state.counters["speedup"] = parallel > 0 ? serial / parallel : 0;
  state.counters["target"] = 0.8 * c;
  rmb_hooks = {};
  if (chdir(old) != 0) abort();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BunchSpeedUp)->Arg(std::min(8, std::max(1, plat_cpucount() / 2)))->Iterations(1)->Unit(benchmark::kSecond);
#endif

}  // namespace

BENCHMARK_MAIN();
