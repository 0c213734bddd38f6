// libFuzzer target over the reader of the AI block of the AI phase's files.
#include <cstddef>
#include <cstdint>

#include "foundation/fatal.h"
#include "tests/fuzz/aiblockfuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  dbglevel = 0;  // the reader's refusals would fill the log
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  aiblockfuzz(data, size);
  return 0;
}
