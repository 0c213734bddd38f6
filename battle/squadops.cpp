#include "battle/squadops.h"
#include "foundation/random.h"
#include "game/records_land.h"
#include "game/records_unit.h"

namespace {
int32_t member(int32_t u, int32_t snr) { return unit[u].snr == snr && unit[u].hp > 0; }
}  // namespace

int32_t squadempty(int32_t snr) {
  for (int32_t u = 0; u <= highestunit; u++)
    if (member(u, snr)) return 0;
  return 1;
}

void setsquadacted(int32_t snr) {
  for (int32_t u = 0; u <= highestunit; u++)
    if (member(u, snr)) unit[u].acted = 1;
}

int32_t squadmaxcnt(int32_t snr) {
  int32_t m = 0;
  for (int32_t u = 0; u <= highestunit; u++)
    if (member(u, snr) && unit[u].mc > m) m = unit[u].mc;
  return m;
}

void clearsquadcnt(int32_t snr) {
  for (int32_t u = 0; u <= highestunit; u++)
    if (member(u, snr)) unit[u].mc = 0;
}

int32_t randomdrift(int32_t n) {
  int32_t s = 0;
  for (int32_t i = 0; i < n; i++) s += random(3) - 1;
  return s;
}

int32_t landmatch(int32_t lnr, int32_t, int32_t wanted) {
  if (wanted >= 0) return lnr == wanted;
  return lnr >= 1 && lnr <= landcount;
}
