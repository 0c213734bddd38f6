// libFuzzer target over ritual orders cast by the ritual phase.
#include <cstddef>
#include <cstdint>

#include "foundation/fatal.h"
#include "tests/fuzz/ritualfuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  dbglevel = 0;  // the rituals' log lines would fill the log
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ritualfuzz(data, size);
  return 0;
}
