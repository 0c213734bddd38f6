// libFuzzer target: the orders file of one nation, then one hosted turn.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "tests/fuzz/hostordersfuzz.h"

static char rundir[] = "/tmp/orv4hostfuzz.XXXXXX";

// The turns' files go with the run.
static void removerundir() {
  std::error_code ignored;
  if (chdir("/") == 0) std::filesystem::remove_all(rundir, ignored);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Each run hosts in a directory of its own; the log stays quiet.
  if (!mkdtemp(rundir) || chdir(rundir) != 0) abort();
  atexit(removerundir);
  hostordersfuzzsetup(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  hostordersfuzz(data, size);
  return 0;
}
