// Hosting one turn of a full-size game of 1504 provinces with recruitment
// queues and researchers, commanders leading squads, sea and barren
// provinces, in the tenth month of a year, at 75000 and 150000 units, with
// the phases built so far; and the recruitment phase alone turning 1000 or
// 2000 queued units into new ones.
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
#include "host/hostturn.h"
#include "host/phases.h"
#include "tests/support/game/fixturegame.h"

// From game/settings.h, whose setting "benchmark" would hide the library's
// namespace here.
extern int32_t textonly;
void resetsettings();

namespace {

const char *const GAME = "fullsize";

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

void enterbenchdir() {
  static bool done = false;
  if (done) return;
  done = true;
  const char *dir = mkdtemp(benchdir);
  quitif(!dir, "bench: no temporary directory");
  atexit(removebenchdir);
  quitif(chdir(dir) != 0, "bench: cannot enter the temporary directory");
  mystrcpy(savepath, (std::string(dir) + "/save").c_str(), PATHSIZE);
  mystrcpy(temppath, (std::string(dir) + "/tmp").c_str(), PATHSIZE);
  mkdirs(savepath);
  mkdirs(temppath);
}

// Every fort province of a nation queues ten paid units; the prophets research.
void queuesandresearch() {
  for (int32_t p = 1; p <= landcount; p++) {
    landrec &l = land[p];
    if (l.fortowner < FIXA || l.fortowner > FIXC) continue;
    l.uqlen = 10;
    for (int32_t i = 0; i < 10; i++) l.uqueue[i] = FIXTROOPTYPE;
    l.upaid = 10;
    l.urepeat = 1;
  }
  for (int32_t k = FIXA; k <= FIXC; k++) {
    research[k].alloc[k - FIXA] = 100;
    const int32_t list[] = {FIXTROOPTYPE, -2, FIXLEADERTYPE, -1};
    memcpy(nationdata[k].recruit, list, sizeof list);
  }
  com[FIXPROPHETA].host_order = 4;
  com[FIXPROPHETA].paths[0] = 2;
}

// Every seventh added province is sea, every eleventh a barren waste; one
// unit in sixty leads the nation's units of its province as a squad.
void armiesandterrain(int32_t units) {
  for (int32_t p = FIXTUREPROVS + 1; p <= MAXLNR; p++) {
    if (p % 7 == 0) landgeo[p].terrain = TER_SEA;
    if (p % 11 == 0) {
      landgeo[p].terrain = TER_WASTE;
      land[p].population = 0;
    }
  }
  int32_t c = highestcom;
  for (int32_t u = FIXUNITS; u < units && c < MAXCOMS - 1; u += 60) {
    const int32_t owner = unit[u].owner;
    if (owner == 0) continue;
    c++;
    clearcom(c);
    snprintf(com[c].name, COMNAMELEN, "Leader %d", c);
    com[c].unr = u;
    unit[u].cnr = c;
    unit[u].mnr = FIXLEADERTYPE;
    const int32_t squad = owner * SQUADSPERKDM + 100 + c % 4000;
    com[c].snr[0] = squad;
    for (int32_t v = u + MAXLNR; v < units && v < u + 9 * MAXLNR; v += MAXLNR) {
      unit[v].owner = static_cast<int16_t>(owner);
      unit[v].mnr = FIXTROOPTYPE;
      unit[v].snr = squad;
    }
  }
  highestcom = c;
}

// The fixture game grown to full size: a long chain of farmland beyond its
// twenty provinces, and armies of every nation spread over the map.
void makegame(int32_t units) {
  enterbenchdir();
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
    land[p].fort = static_cast<uint8_t>(p % 10 == 0 ? 1 : 0);
    memset(landgeo[p].nbr, 0, sizeof landgeo[p].nbr);
    landgeo[p].nbr[0] = static_cast<int16_t>(p - 1);
    if (p < MAXLNR) landgeo[p].nbr[1] = static_cast<int16_t>(p + 1);
  }
  landgeo[FIXTUREPROVS - 1].nbr[3] = FIXTUREPROVS + 1;
  landcount = MAXLNR;
  for (int32_t u = FIXUNITS; u < units; u++) {
    unitrec &r = unit[u];
    clearunit(u);
    r.owner = static_cast<int16_t>(u % 4 == 0 ? 0 : FIXA + u % 3);
    r.mnr = r.owner == 0 ? FIXMONSTERTYPE : FIXTROOPTYPE;
    r.hp = 10;
    r.lnr = static_cast<int16_t>(1 + u % MAXLNR);
    r.home = r.lnr;
    r.age = 20;
  }
  highestunit = units - 1;
  armiesandterrain(units);
  relistunits();  // the tables were filled in directly
  queuesandresearch();
  writefixturegame(GAME, FIXTURETURN + 10);  // the tenth month: everyone ages
  files.clear();
  readall();
}

void BM_HostTurn(benchmark::State &state) {
  static int32_t made = 0;
  int32_t units = static_cast<int32_t>(state.range(0));
  if (made != units) makegame(units);
  made = units;
  for (auto _ : state) {
    state.PauseTiming();
    restore();
    state.ResumeTiming();
    hostturn(GAME, -1);
    benchmark::DoNotOptimize(turnkey);
  }
}
BENCHMARK(BM_HostTurn)->Arg(75000)->Arg(150000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The recruitment phase alone: n paid units queued, 100 in each of n / 100
// forts, on a game of 150000 units.
void BM_Recruit(benchmark::State &state) {
  static bool made = false;
  if (!made) makegame(150000);
  made = true;
  int32_t n = static_cast<int32_t>(state.range(0));
  const int32_t top = highestunit;
  for (auto _ : state) {
    state.PauseTiming();
    for (int32_t u = top + 1; u <= highestunit; u++) clearunit(u);
    highestunit = top;
    int32_t left = n;
    for (int32_t p = 1; p <= landcount; p++) {
      landrec &l = land[p];
      l.uqlen = 0;
      l.upaid = 0;
      if (left <= 0 || l.fort == 0 || l.fortowner != FIXA) continue;
      l.unrest = 0;
      l.respool = 10000;
      for (; l.uqlen < UQUEUELEN && left > 0; left--) l.uqueue[l.uqlen++] = FIXTROOPTYPE;
      l.upaid = static_cast<uint16_t>(l.uqlen);
    }
    state.ResumeTiming();
    host_buildarmies();
  }
}
BENCHMARK(BM_Recruit)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
