/*
 * Rounds the span between the two linker symbols inward to whole pages, as madvise needs an
 * aligned start.
 */
#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

// Where the linker put the zero-initialised statics of the program.
extern "C" char __bss_start[], _end[];

void largestaticpages() {
#ifdef MADV_HUGEPAGE
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // With 4096-byte pages, 0x1234 rounds up to 0x2000; the end rounds down.
  const uintptr_t from = (reinterpret_cast<uintptr_t>(__bss_start) + page - 1) & ~(page - 1);
  const uintptr_t to = reinterpret_cast<uintptr_t>(_end) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#endif
}
