// libFuzzer target: a nation's turn file and orders file, loaded and read as
// the turn's screens read them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/turnfilefuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Each run loads in a directory of its own; the log stays quiet.
  char dir[] = "/tmp/orv4turnfuzz.XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) abort();
  turnfilefuzzsetup(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  turnfilefuzz(data, size);
  return 0;
}
