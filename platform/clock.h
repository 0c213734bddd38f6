// The platform's clocks and sleeping.
#pragma once
#include <cstdint>

uint32_t plat_monotonicms();  // a monotonic millisecond count, wraps after 2^32 ms
uint32_t plat_cputimems();    // processor time used by this process, in ms
void plat_sleepms(int32_t ms);  // ms below 1 gives up the rest of the time slice only

// Tests drive the clock through this seam: when set, the monotonic count
// and sleeping go to these instead of the system (nothing else changes).
struct clockseam {
  uint32_t (*monotonicms)();
  void (*sleepms)(int32_t ms);
};
extern clockseam clock_seam;
