/*
 * Reads system clocks as milliseconds and sleeps, with processor time always taken from the
 * system.
 */
#include "platform/clock.h"

#include <sched.h>
#include <time.h>

#include <cerrno>

namespace {

// Widened to 64 bits before multiplying, so only the final cast wraps: 4294967 s and 296 ms gives
// 0.
uint32_t readms(clockid_t which) {
  timespec ts;
  if (clock_gettime(which, &ts) != 0) return 0;
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);
}

}  // namespace

clockseam clock_seam = {nullptr, nullptr};

uint32_t plat_monotonicms() { return clock_seam.monotonicms ? clock_seam.monotonicms() : readms(CLOCK_MONOTONIC); }

uint32_t plat_cputimems() { return readms(CLOCK_PROCESS_CPUTIME_ID); }

void plat_sleepms(int32_t ms) {
  if (clock_seam.sleepms) {
    clock_seam.sleepms(ms);
    return;
  }
  if (ms < 1) {
    sched_yield();
    return;
  }
  // For 2500 ms this is 2 s and 500000000 ns.
  timespec left = {ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  // A signal cuts the sleep short; sleep on for what is left.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}
