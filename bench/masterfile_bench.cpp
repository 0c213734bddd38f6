// The master file of a full-size game written and read back, beside the same
// number of bytes written and read in one block.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/squadunits.h"

namespace {

// Builds a large game in memory and times saving it as a master file and loading it again, with
// the halves also timed apart. Each benchmark calls setup first, outside its timed loop, because a
// load replaces the tables that the next benchmark would otherwise inherit. The raw-block
// benchmark takes its contents and length from a master file it has just written, so the
// difference between the two round trips is the cost of handling the game value by value. Files go
// into bench_save under the working directory.
enum { LANDS = 1504, UNITS = 150000, COMS = 9000, NATIONS = 40, SOLDIER = 6998, LEADER = 6999 };

const char *const GAME = "benchgame";

// A full-size game filled in directly: every province owned and linked to its
// neighbours, the units spread over the nations and led in squads.
void fullgame() {
  cleargame(1);
  landcount = LANDS;
  for (int32_t p = 1; p <= LANDS; p++) {
    snprintf(land[p].name, LANDNAMELEN, "Province %d", p);
    land[p].owner = land[p].fortowner = static_cast<int16_t>(FIRSTNATION + p % NATIONS);
    land[p].population = static_cast<int16_t>(1000 + p);
    land[p].poptype = 25;
    landgeo[p].x = static_cast<int16_t>(p % 40 * 50);
    landgeo[p].y = static_cast<int16_t>(p / 40 * 50);
    // The remainder keeps links within 1..LANDS: province 1504 gets 1 for n = 0 and 38 for n = 1.
    // Links run one way: 1 lists 2, but 2 lists 3, 40, 77, 114, 151 and 188.
    for (int32_t n = 0; n < 6; n++) landgeo[p].nbr[n] = static_cast<int16_t>(1 + (p + n * 37) % LANDS);
    mystrcpy(landgeo[p].skybox, "sky1", LANDPICNAMELEN);
    mystrcpy(landgeo[p].batmap, "random", LANDPICNAMELEN);
  }
  for (int32_t k = FIRSTNATION; k < int32_t(FIRSTNATION) + int32_t(NATIONS); k++) {
    kingdom[k].controller = k % 3 ? CTRL_AI : CTRL_HUMAN;
    snprintf(kingdom[k].name, KDMNAMELEN, "Nation %d", k);
    kingdom[k].gold = 1000;
  }
  for (int32_t c = 0; c < COMS; c++) {
    snprintf(com[c].name, COMNAMELEN, "Captain %d", c);
    com[c].unr = c;
    // Squad numbers are blocks of SQUADSPERKDM per nation. Commander 85 belongs to nation
    // FIRSTNATION + 5 and leads its squad 2. With 9000 commanders over 40 nations the squads run
    // from 0 to 224, which has to stay below SQUADSPERKDM or they would spill into the next
    // nation's block.
    com[c].snr[0] = (FIRSTNATION + c % NATIONS) * SQUADSPERKDM + c / NATIONS;
    unit[c].cnr = c;
  }
  highestcom = COMS - 1;
  for (int32_t u = 0; u < UNITS; u++) {
    unitrec &r = unit[u];
    // The first COMS units are the commanders themselves; the rest are dealt out to them in turn,
    // 15 or 16 each. Unit 9001 follows commander 1 and so shares its nation, squad and province.
    int32_t c = u < COMS ? u : u % COMS;
    r.owner = static_cast<int16_t>(FIRSTNATION + c % NATIONS);
    r.mnr = static_cast<int16_t>(u < COMS ? LEADER : SOLDIER);
    r.hp = 10;
    r.lnr = r.home = static_cast<int16_t>(1 + c % LANDS);
    setunitsnr(u, u < COMS ? -1 : com[c].snr[0]);
    r.age = 20;
  }
  highestunit = UNITS - 1;
  relistunits();  // the tables were filled in directly
}

void setup() {
  dbglevel = 0;
  mkdirs("bench_save");
  mystrcpy(savepath, "bench_save", sizeof savepath);
  fullgame();
}

char masterpath[GAMEPATHLEN];

void writemaster() {
  FILE *f = createfileheader(GAME, 1, 10, 1, -1, "", 0, 1);
  putfatherland(f);
  quitif(!closegamefile(f), "bench: master file not written");
}

void BM_MasterRoundTrip(benchmark::State &state) {
  setup();
  gamefilename(masterpath, sizeof masterpath, GAME, 1, -1, 0);
  for (auto _ : state) {
    writemaster();
    state.PauseTiming();
    // Emptied so that the load fills cleared tables; the next iteration then writes what this one
    // read.
    cleargame(1);  // the reader's caller resets the tables; not part of the file's cost
    state.ResumeTiming();
    int32_t turn;
    FILE *f = readfileheader(GAME, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1);
    quitif(!f || !getfatherland(f), "bench: master file not read");
    fclose(f);
  }
  // Times two because each iteration moves the file once out and once in. The size is taken after
  // the loop, when the file exists.
  state.SetBytesProcessed(state.iterations() * 2 * filesize(masterpath));
  state.counters["bytes"] = static_cast<double>(filesize(masterpath));
}
BENCHMARK(BM_MasterRoundTrip)->Unit(benchmark::kMillisecond);

// The two halves apart.
void BM_MasterWrite(benchmark::State &state) {
  setup();
  for (auto _ : state) writemaster();
}
BENCHMARK(BM_MasterWrite)->Unit(benchmark::kMillisecond);

void BM_MasterRead(benchmark::State &state) {
  setup();
  // One file serves all iterations, as reading leaves it unchanged.
  writemaster();
  for (auto _ : state) {
    state.PauseTiming();
    cleargame(1);
    state.ResumeTiming();
    int32_t turn;
    FILE *f = readfileheader(GAME, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1);
    quitif(!f || !getfatherland(f), "bench: master file not read");
    fclose(f);
  }
}
BENCHMARK(BM_MasterRead)->Unit(benchmark::kMillisecond);

// The same number of bytes, written whole the same safe way and read back in one block.
void BM_RawBlockRoundTrip(benchmark::State &state) {
  setup();
  gamefilename(masterpath, sizeof masterpath, GAME, 1, -1, 0);
  writemaster();
  const int32_t n = static_cast<int32_t>(filesize(masterpath));
  auto *block = static_cast<uint8_t *>(mymalloc(n));
  // Real master contents, not filler; each later load puts the same bytes back into the block, so
  // every iteration saves identical data.
  loadfile(masterpath, block, n);
  for (auto _ : state) {
    savefile("bench_save/block.bin", block, n);
    benchmark::DoNotOptimize(loadfile("bench_save/block.bin", block, n));
  }
  myfree(block);
  state.SetBytesProcessed(state.iterations() * 2 * static_cast<int64_t>(n));
  state.counters["bytes"] = n;
}
BENCHMARK(BM_RawBlockRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
