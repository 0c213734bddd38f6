// libFuzzer target over a connection's receive slot and the message readers.
#include <cstddef>
#include <cstdint>

#include "foundation/fatal.h"
#include "tests/fuzz/packetfuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  dbglevel = -1;  // the readers' warnings would fill the log
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (packetfuzz(data, size) < 0) __builtin_trap();
  return 0;
}
