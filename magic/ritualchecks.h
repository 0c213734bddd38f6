// The checks that every ritual shares: whether a commander can cast it where
// he stands, what it costs after the discounts, and how strongly a unit is
// touched by a hit.
#pragma once
#include <cstdint>

// ccls results besides 1 (castable).
enum {
  CCLS_NOTRITUAL = -1,
  CCLS_LEVEL = -2,       // path level too low
  CCLS_GEMS = -3,        // the nation lacks the gems
  CCLS_NEEDWATER = -4,
  CCLS_NOTWATER = -5,    // cannot be cast under water
  CCLS_IMMOBILE = -6,
  CCLS_TERRAIN = -7,     // the caster's province lacks the required terrain
};

enum {
  FX_MASTERRIT = 463,      // master ritualist: levels added for rituals
  FX_UNTELEPORTABLE = 376,
  FX_ONLYGEOSRC = 702,     // spell: terrain mask the caster's province must match
};

// ccls: can the commander cast the ritual here; cost always gets ritualgemcost.
int32_t ccls(int32_t cnr, int32_t spell, int32_t *cost);
// Gems the ritual costs the commander after his province's and the month's discounts.
int32_t ritualgemcost(int32_t cnr, int32_t spell);
// Percent (0, 50, 100, 200, 300) of a hit of the effect and flag words that touches the unit.
int32_t susceptibility(int32_t unr, int32_t effect, uint32_t speclo, uint32_t spechi);
