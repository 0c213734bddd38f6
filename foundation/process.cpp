/*
 * Thin wrappers over the platform layer's process calls, plus a processor count.
 */
#include "foundation/process.h"

#include <cstdio>
#include <cstdlib>

#include "platform/process.h"

int32_t forkstub() { return plat_fork(); }

int32_t waitstub() { return plat_waitchild(); }

int32_t nbrofcpus() {
  const char *env = getenv("NUMBER_OF_PROCESSORS");
  long n = 0;
  char *end = nullptr;
  if (!env)
    fputs("NUMBER_OF_PROCESSORS env var not found\n", stderr);
  else
    n = strtol(env, &end, 10);
  // end == env means strtol found no digits; "8x" still gives 8.
  if (!env || end == env) n = plat_cpucount();
  return static_cast<int32_t>(n < 1 ? 1 : n > 64 ? 64 : n);
}
