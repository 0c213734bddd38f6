/*
 * Reads the platform's clocks: timems and timeticks5 count from timerbase, which restarttimer
 * moves, while clockms ignores it.
 */
#include "foundation/timers.h"

#include <cmath>

#include "foundation/mathx.h"
#include "platform/clock.h"

static uint32_t timerbase = 0;

void inittimeatan() {
  restarttimer();
  // Entry i is atan(i / 10) in radians, so entry 10 holds about 0.785.
  for (int32_t i = 0; i < ATANTABSIZE; i++) atantab[i] = atanf(static_cast<float>(i) * 0.1f);
}

// Unsigned subtraction keeps the difference right across the clock's wrap.
uint32_t timems() { return plat_monotonicms() - timerbase; }

uint32_t clockms() { return plat_cputimems(); }

void mysleep(int32_t ms) { plat_sleepms(ms); }

void restarttimer() { timerbase = plat_monotonicms(); }

uint32_t timeticks5() { return timems() / 5; }
