// Hosting one turn of a full-size game: 1504 provinces and 150000 units,
// with the phases built so far.
#include <benchmark/benchmark.h>

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/guardwords.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/runpaths.h"
#include "gamedata/general.h"
#include "gamedata/monsters.h"
#include "host/hostturn.h"
#include "tests/support/game/fixturegame.h"

// From game/settings.h, whose setting "benchmark" would hide the library's
// namespace here.
extern int32_t textonly;
void resetsettings();

namespace {

const char *const GAME = "fullsize";
enum { UNITS = 150000 };

std::map<std::string, std::string> files;

std::string gamedir() { return std::string(savepath) + "/" + GAME; }

void readall() {
  int32_t h = myopendir(gamedir().c_str());
  while (const char *n = myreaddir(h)) {
    if (!strcmp(n, ".") || !strcmp(n, "..")) continue;
    std::string path = gamedir() + "/" + n, bytes;
    FILE *f = fopen(path.c_str(), "rb");
    char buf[1 << 16];
    size_t k;
    while (f && (k = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, k);
    if (f) fclose(f);
    files[n] = bytes;
  }
  myclosedir(h);
}

void restore() {
  for (auto &[name, bytes] : files) {
    FILE *f = fopen((gamedir() + "/" + name).c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
}

char benchdir[] = "/tmp/orv4bench.XXXXXX";

int removeentry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }
void removebenchdir() {
  if (chdir("/tmp") == 0) nftw(benchdir, removeentry, 16, FTW_DEPTH | FTW_PHYS);
}

// The fixture game grown to full size: a long chain of farmland beyond its
// twenty provinces, and armies of every nation spread over the map.
void makegame() {
  const char *dir = mkdtemp(benchdir);
  quitif(!dir, "bench: no temporary directory");
  atexit(removebenchdir);
  quitif(chdir(dir) != 0, "bench: cannot enter the temporary directory");
  mystrcpy(savepath, (std::string(dir) + "/save").c_str(), PATHSIZE);
  mystrcpy(temppath, (std::string(dir) + "/tmp").c_str(), PATHSIZE);
  mkdirs(savepath);
  mkdirs(temppath);
  resetsettings();
  textonly = 1;
  dbglevel = 0;
  initgeneral();
  setguardwords();
  makefixturegame();
  highestmon = FIXMONSTERTYPE;
  for (int32_t p = FIXTUREPROVS + 1; p <= MAXLNR; p++) {
    land[p] = land[FIXTUREPROVS - 1];
    landgeo[p] = landgeo[FIXTUREPROVS - 1];
    land[p].owner = land[p].fortowner = static_cast<int16_t>(p % 4 == 0 ? 0 : FIXA + p % 3);
    land[p].fort = 0;
    memset(landgeo[p].nbr, 0, sizeof landgeo[p].nbr);
    landgeo[p].nbr[0] = static_cast<int16_t>(p - 1);
    if (p < MAXLNR) landgeo[p].nbr[1] = static_cast<int16_t>(p + 1);
  }
  landgeo[FIXTUREPROVS - 1].nbr[3] = FIXTUREPROVS + 1;
  landcount = MAXLNR;
  for (int32_t u = FIXUNITS; u < UNITS; u++) {
    unitrec &r = unit[u];
    clearunit(u);
    r.owner = static_cast<int16_t>(u % 4 == 0 ? 0 : FIXA + u % 3);
    r.mnr = r.owner == 0 ? FIXMONSTERTYPE : FIXTROOPTYPE;
    r.hp = 10;
    r.lnr = static_cast<int16_t>(1 + u % MAXLNR);
    r.home = r.lnr;
    r.age = 20;
  }
  highestunit = UNITS - 1;
  writefixturegame(GAME);
  readall();
}

void BM_HostTurn(benchmark::State &state) {
  static bool made = false;
  if (!made) makegame();
  made = true;
  for (auto _ : state) {
    state.PauseTiming();
    restore();
    state.ResumeTiming();
    hostturn(GAME, -1);
    benchmark::DoNotOptimize(turnkey);
  }
}
BENCHMARK(BM_HostTurn)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
