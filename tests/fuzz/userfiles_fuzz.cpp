// libFuzzer target: the player's configuration, previous connections and
// console history files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/userfilesfuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Each run keeps its files in a directory of its own; the log stays quiet.
  char dir[] = "/tmp/orv4userfuzz.XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) abort();
  userfilesfuzzsetup(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  userfilesfuzz(data, size);
  return 0;
}
