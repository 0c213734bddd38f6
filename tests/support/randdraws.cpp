#include "tests/support/randdraws.h"

#include "foundation/random.h"

randstate nowrand() { return {randpos, randshift, randmix}; }

int32_t drawssince(randstate before) {
  randstate now = nowrand();
  randpos = before.pos, randshift = before.shift, randmix = before.mix;
  int32_t n = 0;
  while (!(nowrand() == now) && n < 50000000) random(2), n++;
  return n;
}
