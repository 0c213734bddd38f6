// The site-search target of a kingdom holding 100 of 1500 provinces, beside
// the 100 path searches that stc's range check makes at most: the cheap
// tests come first, so the target should cost little more than the searches.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/findpath.h"
#include "game/records_land.h"
#include "game/armies.h"
#include "game/guardwords.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "gamedata/general.h"
#include "gamedata/spells.h"
#include "magic/ritualorders.h"
#include "magic/spells.h"
#include "tests/support/game/testgames.h"

namespace {

enum { RBW = 50, RBH = 30, RBLANDS = RBW * RBH, RBBLOCK = 10, RBSPELL = 650 };

int32_t rbmage = -1;

// A grid of 1500 farm provinces; A holds a block of 10 x 10 in the middle,
// its capital in the block's corner.
void rbworld() {
  static bool done = false;
  if (done) return;
  done = true;
  dbglevel = 0;
  initgeneral();
  setguardwords();
  maketestgame("economy");
  landcount = RBLANDS;
  for (int32_t p = 1; p <= RBLANDS; p++) {
    landgeorec &g = landgeo[p];
    const int32_t row = (p - 1) / RBW, col = (p - 1) % RBW;
    memset(g.nbr, 0, sizeof g.nbr);
    int32_t n = 0;
    if (col > 0) g.nbr[n++] = (int16_t)(p - 1);
    if (col < RBW - 1) g.nbr[n++] = (int16_t)(p + 1);
    if (row > 0) g.nbr[n++] = (int16_t)(p - RBW);
    if (row < RBH - 1) g.nbr[n++] = (int16_t)(p + RBW);
    g.terrain = TER_FARM;
    land[p].owner = land[p].fortowner = 0;
    memset(land[p].sites, 0, sizeof land[p].sites);
    snprintf(land[p].name, LANDNAMELEN, "Province %d", p);
  }
  const int32_t corner = 10 * RBW + 20 + 1;
  for (int32_t r = 0; r < RBBLOCK; r++)
    for (int32_t c = 0; c < RBBLOCK; c++) {
      const int32_t p = corner + r * RBW + c;
      land[p].owner = land[p].fortowner = FIXA;
    }
  kingdom[FIXA].capital = (int16_t)corner;
  rbmage = popgang(0, unit[com[ECOMAGEA].unr].mnr, 0, FIXA, corner);
  com[rbmage].paths[P_ASTRAL] = 3;
  spellrow &s = spelldata[RBSPELL];
  memset(&s, 0, sizeof s);
  mystrcpy(s.name, "Bench Search", NAMELEN);
  s.path[0] = P_ASTRAL;
  s.path[1] = -1;
  s.pathlevel[0] = 1;
  s.effect = RIT_SITESEARCH;
  s.damage = P_ASTRAL;
  s.nreff = 1;
  setspellattr(RBSPELL, FX_PROVRANGE, 30);
  if (ritualtarget(FIXA, rbmage, RBSPELL) < 0) abort();
}

void BM_RitualTarget(benchmark::State &state) {
  rbworld();
  for (auto _ : state) benchmark::DoNotOptimize(ritualtarget(FIXA, rbmage, RBSPELL));
}
BENCHMARK(BM_RitualTarget)->Unit(benchmark::kMicrosecond);

void BM_HundredPathSearches(benchmark::State &state) {
  rbworld();
  const int32_t from = kingdom[FIXA].capital;
  for (auto _ : state) {
    int32_t n = 0;
    for (int32_t p = 1; p <= landcount && n < 100; p++) {
      if (land[p].owner != FIXA) continue;
      int32_t ok = 0, d = 0;
      benchmark::DoNotOptimize(findpath(FIXA, from, p, 0x30301, &ok, &d));
      n++;
    }
  }
}
BENCHMARK(BM_HundredPathSearches)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
