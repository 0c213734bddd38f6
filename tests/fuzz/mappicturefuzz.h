// One input as the picture of a new map in the map editor: decoded, its
// white pixels taken as provinces, their neighbours found from the red
// borders between them and the zoom set. Every neighbour list must hold only
// provinces of the map, each once. Pictures over MAPFUZZSIDE a side are
// left to the image target, whose decoders they only load; the neighbours
// of more than MAPFUZZNBORS provinces, whose search grows with the square
// of their number, are not looked for. True when the picture gave provinces. Shared by the fuzz target and the test that
// replays the corpus.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/sgi.h"
#include "foundation/tga.h"
#include "game/records_land.h"
#include "game/runpaths.h"
#include "worldmap/bigmap.h"
#include "worldmap/mapfile.h"
#include "worldmap/nbors.h"
#include "worldmap/picture.h"

enum { MAPFUZZSIDE = 512, MAPFUZZNBORS = 200 };
inline constexpr const char *MAPFUZZPICTURE = "fuzz.tga";

// Once per process: the map directories under the working directory.
inline void mappicturefuzzsetup(int32_t loglevel) {
  char here[PATHSIZE / 2];
  quitif(!getcwd(here, sizeof here), "mappicturefuzz: no working directory");
  snprintf(localmappath, PATHSIZE, "%s/maps", here);
  snprintf(mappath, PATHSIZE, "%s/maps", here);
  mkdirs(localmappath);
  dbglevel = loglevel;
}

inline bool mappicturefuzz(const uint8_t *data, size_t size) {
  if (size > (1 << 20)) return false;
  int32_t w = 0, h = 0, storage, pos, bottomup;
  const int32_t len = static_cast<int32_t>(size);
  if (sgiheader(data, len, &w, &h, &storage) <= 0) tgainfo(data, len, &w, &h, &pos, &bottomup);
  if (w > MAPFUZZSIDE || h > MAPFUZZSIDE) return false;
  char path[PATHSIZE + 32];
  snprintf(path, sizeof path, "%s/%s", localmappath, MAPFUZZPICTURE);
  FILE *f = fopen(path, "wb");
  if (!f) return false;
  const bool written = fwrite(data, 1, size, f) == size;
  if (fclose(f) != 0 || !written) return false;
  freemappic();  // else the picture of the same name is kept
  if (FindCapitals("", MAPFUZZPICTURE) != 1) return false;
  if (landcount > MAPFUZZNBORS) return true;
  FindNbors();
  CalcAutozoom();
  for (int32_t p = 1; p <= landcount; p++) {
    const int32_t n = countnbors(p);
    for (int32_t i = 0; i < n; i++) {
      const int32_t b = landgeo[p].nbr[i];
      if (b < 1 || b > landcount || b == p) abort();
      for (int32_t j = 0; j < i; j++)
        if (landgeo[p].nbr[j] == b) abort();
    }
  }
  return landcount > 0;
}
