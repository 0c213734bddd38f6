#include "battle/squadfirst.h"
#include "game/landunits.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/squads.h"

namespace {
enum { NSQUADS = (TEMPSQUADKDM + 1) * SQUADSPERKDM };
int32_t first[NSQUADS];
int32_t touched[MAXUNITS];  // the squads listed, to empty them again
int32_t ntouched;
int32_t inited, active;
int32_t known(int32_t snr) { return snr >= 0 && snr < NSQUADS; }
}  // namespace

void sqfirstbuild() {
  if (!inited)
    for (int32_t &f : first) f = -1;
  inited = 1;
  if (active) sqfirstdone();
  // The walk of a number that is no province visits every living unit in order.
  for (int32_t u = firstlandunit(-1); u >= 0; u = nextlandunit(-1, u)) {
    int32_t s = unit[u].snr;
    if (!known(s) || first[s] >= 0) continue;
    touched[ntouched++] = s;
    first[s] = u;
  }
  active = 1;
}

int32_t sqfirst(int32_t snr) {
  if (!active || !known(snr)) return firstinsquad(snr);
  return first[snr];
}

void sqfirstdone() {
  for (int32_t i = 0; i < ntouched; i++) first[touched[i]] = -1;
  ntouched = 0;
  active = 0;
}
