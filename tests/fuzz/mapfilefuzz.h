// One input as a map file through every pass: the header and settings
// passes of the map list, the description, terrain, allowed-players and
// main passes. No pass may stop the program, read out of bounds or leave a
// neighbour list with a province outside the map. True when no pass
// refused the map. Shared by the fuzz target and the test that replays the
// corpus.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/strings.h"
#include "game/armies.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "mods/modtext.h"
#include "worldmap/mapfile.h"
#include "worldmap/maplist.h"
#include "worldmap/nbors.h"

enum { MAPFUZZPROVS = 40 };

// An empty game of 40 provinces with nation 5 in play and a god for it.
inline void mapfilefuzzstate() {
  static bool first = true;
  if (first || highestunit > 5000 || highestcom > 500) cleargame(1);
  first = false;
  landcount = MAPFUZZPROVS;
  for (int32_t p = 0; p <= MAPFUZZPROVS; p++) {
    landgeo[p].nbr[0] = 0;
    land[p].fortowner = land[p].owner = (int16_t)(p % 2 ? 5 : 0);
  }
  kingdom[5].controller = CTRL_HUMAN;
  if (kingdom[5].god < 0 || com[kingdom[5].god].unr < 0) {
    kingdom[5].god = (int16_t)popgang(0, 1808, 0, 5, 1);
  }
  highmaplist = 0;
  mystrcpy(maplist[0], "fuzz.map", MAPNAMELEN);
  highmapentry = -1;
  resetmapsettings();
}

inline bool mapfuzzlists() {
  for (int32_t p = 0; p <= MAPMAXLNR; p++) {
    const int32_t n = countnbors(p);
    for (int32_t i = 0; i < n; i++) {
      const int32_t b = landgeo[p].nbr[i];
      if (b < 1 || b > landcount) return false;
      for (int32_t j = 0; j < i; j++)
        if (landgeo[p].nbr[j] == b) return false;
    }
  }
  return true;
}

inline bool mapfilefuzz(const uint8_t *data, size_t size) {
  if (size > 200000) return true;
  mapfilefuzzstate();
  std::vector<char> text(data, data + size);
  text.push_back(0);
  int32_t len = (int32_t)size;
  if (len > 0) len -= preparemodtext(text.data(), len);
  mapheaderpass(text.data(), 0, len, 0);
  if (highmapentry >= 0) mapsettingspass(text.data(), mapentries[0]);
  bool ok = true;
  parse_mapdescr(text.data(), len);
  ok &= parse_mapterrain(text.data(), len) != MAPREFUSED;
  if (!mapfuzzlists()) abort();
  parse_mapallowed(text.data(), len);
  ok &= parse_mapfile(text.data(), len, 0) != MAPREFUSED;
  if (!mapfuzzlists()) abort();
  return ok && highmapentry == 0;
}
