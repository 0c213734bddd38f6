#include "turn/screens/terrainicons.h"

#include "game/records_land.h"

int32_t terrainicons(uint32_t terrain, terrainicon out[MAXTERRAINICONS]) {
  static const struct {
    uint32_t bit;
    terrainicon icon;
  } kinds[] = {{TER_FOREST, {184, "Forest (good resources, hinders movement)"}},
               {TER_SWAMP, {185, "Swamp (very low income, hinders movement)"}},
               {TER_MOUNTAIN, {186, "Mountain (low income, excellent resources, hinders movement)"}},
               {TER_BORDERMOUNT, {186, "Border Mountains (low income, excellent resources)"}},
               {TER_CAVE, {228, "Cave (low income, excellent resources)"}},
               {TER_WASTE, {187, "Waste (very low income, hinders movement)"}},
               {TER_FARM, {188, "Farmland (high income, low resources)"}}};
  int32_t n = 0;
  for (const auto &k : kinds)
    if (terrain & k.bit) out[n++] = k.icon;
  if (terrain & TER_DEEPSEA) out[n++] = {190, "Deep sea (low income)"};
  else if (terrain & TER_SEA) out[n++] = {189, "Sea"};
  return n;
}
