/*
 * Decides which decorative box, if any, stands on a cell of a forest battlefield. dressbattle
 * records the squares' bounds and switches the dress on or off; dressbox then answers for one cell
 * from those bounds, the ground flags and a hash, so equal input gives the same box again.
 */
#include "battleview/forestdress.h"

#include "battle/battlemap.h"
#include "battleview/heightfield.h"
#include "battleview/massobjects.h"
#include "game/records_land.h"

dressrec forestdress;

void dressbattle(uint32_t terrain, int32_t x, int32_t z, int32_t w, int32_t h) {
  const bool forest = (terrain & TER_FOREST) && !(terrain & (TER_SEA | TER_CAVE));
  forestdress = {forest ? 1 : 0, x, z, x + w, z + h};
}

void undress() { forestdress.on = 0; }

namespace {

uint32_t cellmix(int32_t x, int32_t z) {
  // Unsigned arithmetic lets the products wrap with a defined result.
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ h >> 15;
}

// Cells that stay bare: walls, kept-free ground, and ground fire went over.
const uint16_t BARE = BGF_KEEPFREE | BGF_WALLED | BGF_SCORCHED | BGF_FIREWALL | BGF_BURNING | BGF_SMOULDER;

enum { TREES = 1, GREENGRASS = 11, MUSHROOMS = 101, TOADSTOOLS = 203, RANGE = 10 };

}  // namespace

int32_t dressbox(int32_t x, int32_t z) {
  const dressrec &d = forestdress;
  if (!d.on || x < 1 || z < 1 || x + 1 >= hfw || z + 1 >= hfh || (bgflagat(x, z) & BARE)) return 0;
  const uint32_t h = cellmix(x, z);
  const int32_t roll = static_cast<int32_t>(h % 100), kind = static_cast<int32_t>((h >> 8) % RANGE);
  // No tree where the armies stand, nor between them and the first camera.
  const bool near = x >= d.x0 - DRESSMARGIN && x < d.x1 + DRESSMARGIN && z >= d.z0 - DRESSMARGIN &&
                    z < d.z1 + DRESSVIEW;
  // Rolls 0 to 23 are trees, 85 to 87 mushrooms or toadstools, 88 to 99 grass. Roll 10 with kind 4
  // gives box 5, but nothing near the armies.
  if (!near && roll < 24) return TREES + kind;
  if (roll >= 88) return GREENGRASS + kind;
  if (roll >= 85) return (h >> 16 & 1 ? MUSHROOMS : TOADSTOOLS) + kind;
  return 0;
}
