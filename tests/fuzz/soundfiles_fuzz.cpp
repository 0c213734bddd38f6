// libFuzzer target over the data tool's WAV reader and the mixer's loading
// of sample files.
#include <cstddef>
#include <cstdint>

#include "foundation/fatal.h"
#include "tests/fuzz/soundfilesfuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  dbglevel = 0;  // the loader's warnings would fill the log
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  soundfilesfuzz(data, size);
  return 0;
}
