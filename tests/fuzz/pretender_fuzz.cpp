// libFuzzer target: a saved pretender god, loaded and read as its screens
// read it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/pretenderfuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Each run loads in a directory of its own; the log stays quiet.
  char dir[] = "/tmp/orv4godfuzz.XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) abort();
  pretenderfuzzsetup(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  pretenderfuzz(data, size);
  return 0;
}
