// libFuzzer target over the model-file reader.
#include <cstddef>
#include <cstdint>

#include "foundation/fatal.h"
#include "tests/fuzz/t3ffuzz.h"

// Quiets the log once at start-up, then hands each input to t3ffuzz, which aborts when a check
// fails.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  dbglevel = 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  t3ffuzz(data, size);
  return 0;
}
