// libFuzzer target over the game-file header and record readers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "foundation/fatal.h"
#include "tests/fuzz/gamefilefuzz.h"

namespace {
char rundir[] = "/tmp/orv4gamefuzz.XXXXXX";

void removerundir() {
  remove("./g/nat5.2h");
  remove("./g");
  if (chdir("/tmp") == 0) remove(rundir);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  dbglevel = 0;  // the readers' refusals would fill the log
  // The header reader works on a file; each run gets a directory of its own.
  if (!mkdtemp(rundir) || chdir(rundir) != 0) abort();
  atexit(removerundir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  gamefilefuzz(data, size);
  return 0;
}
