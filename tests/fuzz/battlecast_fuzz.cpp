// libFuzzer target over a mage's battle set-up and one side turn of casting.
#include <cstddef>
#include <cstdint>

#include "foundation/fatal.h"
#include "tests/fuzz/battlecastfuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  dbglevel = 0;  // the casts' log lines would fill the log
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  battlecastfuzz(data, size);
  return 0;
}
