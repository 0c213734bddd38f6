// One input as one of the player's own files in the configuration
// directory: byte 0 chooses which (modulo 3), the rest is the file.
//     0  the configuration file, read over the start settings and taken up
//        as the screens take it (graphics level, token grid); saved and read
//        again, it must give the same settings
//     1  the previous connections of the network client
//     2  the developers' console history, matched against the command table
// Nothing may stop the program. True when the file was taken (for the
// configuration: it was not removed as too old). Shared
// by the fuzz target and the test that replays the corpus.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "frontend/screens/frontstart.h"
#include "frontend/screens/grxquality.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "info/console.h"
#include "net/netstart.h"
#include "startup/config.h"
#include "turn/provview.h"

// Once per process: the configuration and mod directories under the
// working directory.
inline void userfilesfuzzsetup(int32_t loglevel) {
  char here[PATHSIZE / 2];
  quitif(!getcwd(here, sizeof here), "userfilesfuzz: no working directory");
  snprintf(confpath, PATHSIZE, "%s/conf", here);
  snprintf(modpath, PATHSIZE, "%s/mods", here);
  mkdirs(confpath);
  mkdirs(modpath);
  dbglevel = loglevel;
  textonly = 1;
}

// The settings the configuration file holds, as its reader leaves them.
inline void userfilesettings(int32_t out[24]) {
  const int32_t v[24] = {fadefx,  sounddev,  musicvol,   fxvol,    animback,   fullscreen, fullscrw,  fullscrh,
                         cfgreserved, guiopacity, gfxlevel, lightfx, zoomlevel, wheelzoom, edgescroll, pathtokens,
                         maxfps,  autoorder, showtips,   leftscroll, warnendturn, 0, 0, 0};
  memcpy(out, v, sizeof v);
}

inline bool userfilewrite(const char *name, const uint8_t *data, size_t size) {
  char path[PATHSIZE + 32];
  snprintf(path, sizeof path, "%s/%s", confpath, name);
  FILE *f = fopen(path, "wb");
  if (!f) return false;
  const bool ok = fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

inline bool configfuzz(const uint8_t *data, size_t size) {
  resetsettings();
  if (!userfilewrite("orv4config", data, size)) return false;
  loadconfig();
  char path[PATHSIZE + 32];
  snprintf(path, sizeof path, "%s/orv4config", confpath);
  const bool kept = size >= 4 && fileexists(path);  // an old version is removed unread
  int32_t first[24], again[24];
  userfilesettings(first);
  qualityname(gfxlevel);
  SetGraphicsQuality(gfxlevel);
  for (int32_t n : {1, 6, 40}) tokengridfor(zoomlevel, n, 3, 3);
  // What the preferences save is read back as it was.
  saveconfig();
  resetsettings();
  loadconfig();
  userfilesettings(again);
  if (memcmp(first, again, sizeof first) != 0) {
    fprintf(stderr, "userfilesfuzz: the saved configuration reads back otherwise\n");
    abort();
  }
  return kept;
}

inline bool prevconsfuzz(const uint8_t *data, size_t size) {
  lastprevcon = -1;
  if (!userfilewrite("prevcons", data, size)) return false;
  loadprevcons();
  for (int32_t i = 0; i <= lastprevcon; i++)
    if (strnlen(prevcons[i].host, PREVHOSTLEN) == PREVHOSTLEN || strnlen(prevcons[i].label, PREVLABELLEN) == PREVLABELLEN)
      abort();
  return lastprevcon >= 0;
}

inline bool historyfuzz(const uint8_t *data, size_t size) {
  if (!userfilewrite(".orv4history", data, size)) return false;
  loadhistory();
  if (strnlen(conhistory[0], CONHISTORYLEN) == CONHISTORYLEN) abort();
  int32_t nums[2];
  readconsolenums(conhistory[0], 0, nums, 2);
  return consolerow(conhistory[0]) >= 0;
}

inline bool userfilesfuzz(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1 << 16)) return false;
  switch (data[0] % 3) {
    case 0: return configfuzz(data + 1, size - 1);
    case 1: return prevconsfuzz(data + 1, size - 1);
    default: return historyfuzz(data + 1, size - 1);
  }
}
