// Stand-in until the strength estimates land: measures the type on a unit
// made for the moment, as the real one does.
#include "ai/strength.h"
#include "game/unitstr.h"
#include "game/units.h"

int32_t monstr(int32_t mnr) {
  int32_t u = newunit1(mnr, 1);
  if (u < 0) return 10;
  int32_t s = unitstr(u);
  killunit(u);
  return s;
}
