/*
 * Finds a generator state by brute force: each position, shift and mix is set in turn and the
 * script replayed from it.
 */
#include "tests/worldmap/drawscript.h"

#include "foundation/random.h"

bool scriptdraws(const std::vector<wantdraw> &script, int32_t skip) {
  // Only the low twelve bits of the mixer reach a draw.
  for (int32_t mix = 0; mix < 4096; mix++)
    for (int32_t shift = 0; shift < 31; shift++)
      for (int32_t pos = 0; pos < RANDTABSIZE; pos++) {
        randpos = pos, randshift = shift, randmix = mix;
        bool ok = true;
        for (const wantdraw &w : script) {
          int32_t r = random(w.n);
          if (r < w.lo || r > w.hi) {
            ok = false;
            break;
          }
        }
        if (ok && skip-- == 0) {
          // The replay itself consumed draws, so the matching state is set again.
          randpos = pos, randshift = shift, randmix = mix;
          return true;
        }
      }
  return false;
}
