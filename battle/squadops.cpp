/*
 * Small loops over the living units of a squad through eachinsquad, plus a random sum and a
 * province test; an empty squad changes nothing.
 */
#include "battle/squadops.h"

#include <algorithm>

#include "foundation/random.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/squadunits.h"

// The squad lists walk the living units of a squad without a scan of the table.
int32_t squadempty(int32_t snr) { return firstsquadunit(snr) < 0 ? 1 : 0; }

void setsquadacted(int32_t snr) {
  eachinsquad(snr, [](int32_t u) { unit[u].acted = 1; });
}

// An empty squad gives 0.
int32_t squadmaxcnt(int32_t snr) {
  int32_t m = 0;
  eachinsquad(snr, [&](int32_t u) { m = std::max<int32_t>(m, unit[u].mc); });
  return m;
}

void clearsquadcnt(int32_t snr) {
  eachinsquad(snr, [](int32_t u) { unit[u].mc = 0; });
}

// With n = 3 the sum lies in -3..3; n of 0 or less draws nothing and gives 0.
int32_t randomdrift(int32_t n) {
  int32_t s = 0;
  for (int32_t i = 0; i < n; i++) s += random(3) - 1;
  return s;
}

int32_t landmatch(int32_t lnr, int32_t, int32_t wanted) {
  if (wanted >= 0) return lnr == wanted;
  return lnr >= 1 && lnr <= landcount;
}
