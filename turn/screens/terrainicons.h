#pragma once
#include <cstdint>

// A province's terrain icons as the screens show them: a picture of sheet 27
// and its help, the land kinds first, then sea or deep sea.
struct terrainicon {
  int16_t spr;
  const char *help;
};
enum { MAXTERRAINICONS = 8 };
int32_t terrainicons(uint32_t terrain, terrainicon out[MAXTERRAINICONS]);  // the count
