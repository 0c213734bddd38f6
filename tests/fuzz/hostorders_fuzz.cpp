// libFuzzer target: the orders file of one nation, then one hosted turn.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/hostordersfuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Each run hosts in a directory of its own; the log stays quiet.
  char dir[] = "/tmp/orv4hostfuzz.XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) abort();
  hostordersfuzzsetup(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  hostordersfuzz(data, size);
  return 0;
}
