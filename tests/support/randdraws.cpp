/*
 * Replays random(2) from an earlier state until the present one recurs.
 */
#include "tests/support/randdraws.h"

#include "foundation/random.h"

int32_t drawssince(randstate before) {
  randstate now = nowrand();
  setrand(before);
  int32_t n = 0;
  while (!(nowrand() == now) && n < 50000000) random(2), n++;
  return n;
}
