/*
 * Takes a game's host lock once and remembers its directory, so a repeated call returns early.
 */
#include "game/hostlock.h"

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/runpaths.h"
#include "platform/fs.h"

void lockgamehost(const char *gname) {
  // A second lock of the same file by this process would refuse itself.
  static char locked[PATHSIZE + 200];
  char dir[PATHSIZE + 200], path[PATHSIZE + 220];
  snprintf(dir, sizeof dir, "%s/%.150s", savepath, gname);
  // A missing directory is not remembered, so a later call can still take the lock once it exists.
  if (strcmp(locked, dir) == 0 || !plat_isdir(dir)) return;
  snprintf(path, sizeof path, "%s/%s", dir, HOSTLOCKNAME);
  int32_t r = plat_lockfile(path);
  failif(r == 0, "Game %s is being hosted by another process", gname);
  failif(r < 0, "Cannot open the host lock of game %s", gname);
  // Only the latest directory is kept.
  mystrcpy(locked, dir, sizeof locked);
}
