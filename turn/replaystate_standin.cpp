// Plain snapshot until the whole turn state is kept: the master file's body
// in "%s/tmp_fl", read back into reset tables.
#include <cstdio>

#include "foundation/fatal.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/files_tmpunits.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "turn/replaystate.h"

bool savereplaystate(const char *) {
  char path[PATHSIZE + 16];
  tmpflpath(path, sizeof path);
  FILE *f = opengamefile(path);
  if (!f) return false;
  putfatherland(f);
  return closegamefile(f) != 0;
}

bool restorereplaystate(const char *) {
  char path[PATHSIZE + 16];
  tmpflpath(path, sizeof path);
  FILE *f = fopen(path, "rb");
  if (!f) return false;
  cleargame(0);
  setfileversion(FILEVERSION);
  const bool ok = getfatherland(f);
  fclose(f);
  return ok;
}
