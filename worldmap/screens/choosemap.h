// The Choose Map screen and the chosen map's information box.
#pragma once
#include <cstdint>

// The list of maps (and, when offered, the random maps): a code as the map
// choice reads it, 1 cancel, 5..7 a random map, 1000 + entry a map.
int32_t choosemapscreen(int32_t offerrandom);
// The chosen map's picture and description: 1 go on, 0 back to the choice
// (also after the map was deleted).
int32_t mapinfobox();
// Fills choosemap_hooks, the random map generator's progress box and the
// boxes of a bunch of random maps.
void registermapscreens();
