// The record tables are tens of megabytes of zeroed static memory, which
// every test process partly writes and the leak checker reads through at its
// exit. Asking for huge pages there makes that a few hundred page faults
// instead of thousands, most of a short test's time under the sanitizers.
// Where huge pages are off the request is refused and nothing changes.
#include <sys/mman.h>

#include <cstdint>

extern "C" char __bss_start[], _end[];  // the zeroed static memory, from the linker

namespace {

int askhugepages() {
  const uintptr_t huge = uintptr_t{2} << 20;
  uintptr_t from = (reinterpret_cast<uintptr_t>(__bss_start) + huge - 1) & ~(huge - 1);
  uintptr_t to = reinterpret_cast<uintptr_t>(_end) & ~(huge - 1);
  if (to > from) madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
  return 0;
}

[[maybe_unused]] const int hugetables = askhugepages();

}  // namespace
