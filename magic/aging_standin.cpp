// Stand-in until the magic rules' path queries land.
#include "magic/aging.h"

#include "game/records_numbers.h"
#include "game/rules_paths.h"

int32_t samemagic(int32_t a, int32_t b) {
  if (a < 0 || b < 0) return 0;
  for (int32_t p = 0; p < NPATHS; p++)
    if (getpath(a, p) != getpath(b, p)) return 0;
  return 1;
}
