// The flames of the burning cells, a burst every 40 ms of gathered time.
#include "battle/battlestate.h"
#include "battleview/burning.h"
#include "battleview/heightfield.h"
#include "battleview/screens/visfx.h"
#include "foundation/random.h"
#include "gfx/particles.h"

// Milliseconds gathered towards the next burst, kept between calls.
int32_t fireclock = 0;

void drawfire(int32_t ms) {
  fireclock += ms > 0 ? ms : 0;
  if (fireclock < 40) return;
  for (int32_t i = 0; i <= lastburn; i++) {
    const burnrec &b = burnlist[i];
    if (b.heat < 1) continue;
    const float g = hfheight(b.x, b.y);
    // Heat 1 gives 8 particles, 2 or more gives 16.
    const int32_t n = 8 * (b.heat < 2 ? b.heat : 2);
    for (int32_t k = 0; k < n; k++) {
      const float dx = (fxrandf() - 0.5f) * 0.5f, dy = (fxrandf() - 0.5f) * 0.5f, dh = fxrandf() * 0.1f;
      addparticlerand(b.x + dx, g + dh, b.y + dy, 0.005f, -2.0f, 0.175f, 1.35f - 0.2f * b.heat, 0, 1.0f, 0.5f, 0.25f);
    }
  }
  // One burst per call at most. After a step of 250 ms, 210 would remain; the cap of 20 stops a
  // stall from setting off bursts in the following calls.
  fireclock -= 40;
  if (fireclock < 0) fireclock = 0;
  if (fireclock > 20) fireclock = 20;
}
