// libFuzzer target: the picture of a new map in the map editor.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/mappicturefuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Each run keeps its picture in a directory of its own; the log stays quiet.
  char dir[] = "/tmp/orv4mappicfuzz.XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) abort();
  mappicturefuzzsetup(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  mappicturefuzz(data, size);
  return 0;
}
