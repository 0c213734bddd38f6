// libFuzzer target over the TGA and SGI readers.
#include <cstddef>
#include <cstdint>

#include "foundation/fatal.h"
#include "tests/fuzz/imagefuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  dbglevel = 0;  // the readers' refusals would fill the log
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  imagefuzz(data, size);
  return 0;
}
