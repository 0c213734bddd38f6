// What the fuzz targets over game files share: the game's start-up in the
// working directory, the nation of their seed files and the checksum
// trailer their inputs leave out.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "game/files_crc.h"
#include "game/guardwords.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/general.h"
#include "gamedata/nations.h"

// Once per process: the settings and data tables, and save and temporary
// directories under the working directory.
inline void fuzzgamesetup(int32_t loglevel) {
  resetsettings();
  initgeneral();
  setguardwords();
  textonly = 1;
  sounddev = 0;
  char here[PATHSIZE / 2];
  quitif(!getcwd(here, sizeof here), "fuzz target: no working directory");
  snprintf(savepath, PATHSIZE, "%s/save", here);
  snprintf(temppath, PATHSIZE, "%s/tmp", here);
  mkdirs(savepath);
  mkdirs(temppath);
  dbglevel = loglevel;
}

// The nation of that file stem; stops when there is none.
inline int32_t fuzznation(const char *stem) {
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if (!strcmp(nationdata[k].stem, stem)) return k;
  quit("fuzz target: no nation of the seed files");
  return -1;
}

// Writes the bytes with their checksum trailer; false when it cannot.
inline bool fuzzwritecrc(const char *path, const uint8_t *data, size_t n) {
  FILE *f = fopen(path, "wb");
  if (!f) return false;
  const uint16_t crc = calccrc(data, static_cast<int32_t>(n), 0);
  const uint8_t trailer[2] = {static_cast<uint8_t>(crc & 0xff), static_cast<uint8_t>(crc >> 8)};
  const bool ok = fwrite(data, 1, n, f) == n && fwrite(trailer, 1, 2, f) == 2;
  return fclose(f) == 0 && ok;
}
