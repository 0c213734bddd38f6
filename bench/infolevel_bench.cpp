// The host's knowledge pass on a full-size game: every province asked for
// every nation in play, answered from the per-province lists of scouting
// notes against the same answers from plain scans of the messages.
#include <benchmark/benchmark.h>

#include "foundation/random.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "host/phases.h"
#include "turn/infolevel.h"

namespace {

// Builds one synthetic game on a 47 by 32 grid, 1504 provinces, and times knowledge queries over
// the whole map. makegame fills the global tables once per process and the three benchmarks share
// the result, so each calls it before its timed loop. knowpass then puts 1504 * 20 = 30080
// questions to infolevel, with or without the lists.
enum { COLS = 47, ROWS = 32, NATIONS = 20, COMS = 9000, NOTES = 4000, SOLDIERS = 20000 };

void makegame() {
  static bool made;
  if (made) return;
  made = true;
  cleargame(1);
  landcount = COLS * ROWS;
  for (int32_t p = 1; p <= landcount; p++) {
    // Neighbours are packed from slot 0 with no gaps at the map's edges: p = 48 is row 1, column
    // 0, and gets 49, 1 and 95.
    int32_t r = (p - 1) / COLS, c = (p - 1) % COLS, n = 0;
    landgeorec &g = landgeo[p];
    if (c > 0) g.nbr[n++] = static_cast<int16_t>(p - 1);
    if (c < COLS - 1) g.nbr[n++] = static_cast<int16_t>(p + 1);
    if (r > 0) g.nbr[n++] = static_cast<int16_t>(p - COLS);
    if (r < ROWS - 1) g.nbr[n++] = static_cast<int16_t>(p + COLS);
    // One province in three is held: p = 3 goes to nation 8, p = 60 to nation 5, p = 4 to owner 0.
    // As 3 and 20 share no factor, every nation gets land.
    land[p].owner = land[p].fortowner = static_cast<int16_t>(p % 3 ? 0 : 5 + p % NATIONS);
  }
  for (int32_t k = 5; k < 5 + NATIONS; k++) {
    kingdom[k].controller = CTRL_HUMAN;
    kingdom[k].teamleader = static_cast<int16_t>(k);
  }
  for (int32_t c = 0; c < COMS; c++) {
    unitrec &u = unit[c];
    u.hp = 10;
    u.mnr = 1;
    u.owner = static_cast<int16_t>(5 + random(NATIONS));
    u.lnr = static_cast<int16_t>(1 + random(landcount));
    u.cnr = c;
    com[c].unr = c;
    com[c].paths[5] = static_cast<uint8_t>(random(10) == 0);
    com[c].paths[8] = static_cast<uint8_t>(random(5) == 0);
  }
  highestcom = COMS - 1;
  for (int32_t u = COMS; u < COMS + SOLDIERS; u++) {
    unit[u].hp = 10;
    unit[u].mnr = 1;
    // Soldiers stand with a commander of their own nation: units 9000, 18000 and 27000 all copy
    // unit 0.
    unit[u].owner = unit[u % COMS].owner;
    unit[u].lnr = unit[u % COMS].lnr;
  }
  highestunit = COMS + SOLDIERS - 1;
  relistunits();  // the tables were filled in directly
  for (int32_t m = 0; m < NOTES; m++) {
    int32_t i = newmsg(-1, 5 + random(NATIONS), random(2) ? MSG_SCOUT : MSG_ALLYSCOUT, 1 + random(landcount));
    // A negative index means no message was made, so NOTES is an upper limit.
    if (i >= 0) msg[i].data[2] = random(2);
  }
}

// The pass as the host runs it, with the lists or without.
int32_t knowpass(bool lists) {
  int32_t known = 0;
  // Switching the lists on and off falls inside the timed loop, so their cost counts against the
  // faster path.
  if (lists) knowledgepass(1);
  for (int32_t k = 5; k < 5 + NATIONS; k++)
    for (int32_t l = 1; l <= landcount; l++) known += (infolevel(l, k, 1) & IL_NAME) != 0;
  if (lists) knowledgepass(0);
  return known;
}

void BM_KnowledgeWithLists(benchmark::State &state) {
  makegame();
  for (auto _ : state) benchmark::DoNotOptimize(knowpass(true));
}

void BM_KnowledgePlainScans(benchmark::State &state) {
  makegame();
  for (auto _ : state) benchmark::DoNotOptimize(knowpass(false));
}

void BM_Updknowby(benchmark::State &state) {
  makegame();
  for (auto _ : state) updknowby();
}

}  // namespace

BENCHMARK(BM_KnowledgeWithLists)->Unit(benchmark::kMillisecond);
// A fixed count of two keeps the library from choosing its own number of passes.
BENCHMARK(BM_KnowledgePlainScans)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Updknowby)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
