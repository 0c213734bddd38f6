// libFuzzer target over the mod sections.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "foundation/fatal.h"
#include "tests/fuzz/modsfuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  dbglevel = 0;  // the passes' log lines would fill the log
  // Refused lines go to standard error; thousands a second would drown
  // the fuzzer's own report.
  if (!freopen("/dev/null", "w", stderr)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  modsfuzz(data, size);
  return 0;
}
