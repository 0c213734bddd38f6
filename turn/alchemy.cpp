/*
 * Trades a nation's gems two for one between the astral kind and the other convertible kinds; a
 * trade returns 1 when made, 0 when refused.
 */
#include "turn/alchemy.h"

#include "foundation/fatal.h"
#include "game/records_kingdom.h"

namespace {

bool convertible(int32_t path) { return path >= 0 && path < GEM_BLOOD && path != GEM_ASTRAL; }

// Two of one kind become one of the other.
int32_t twoforone(int32_t knr, int32_t from, int32_t to) {
  int16_t *g = kingdom[knr].gems;
  // Refuses at 32767, where the int16_t count would overflow. Holdings of 5 and 0 become 3 and 1.
  if (g[from] < 2 || g[to] >= 32767) return 0;
  g[from] = static_cast<int16_t>(g[from] - 2);
  g[to]++;
  return 1;
}

}  // namespace

int32_t pearlstogem(int32_t knr, int32_t path) {
  quitif(path >= 20, "va100");
  quitif(knr < 0 || knr >= MAXKINGDOMS, "alch: bad player");
  return convertible(path) ? twoforone(knr, GEM_ASTRAL, path) : 0;
}

int32_t gemtopearl(int32_t knr, int32_t path) {
  quitif(path >= 20, "va200");
  quitif(knr < 0 || knr >= MAXKINGDOMS, "alch: bad player");
  return convertible(path) ? twoforone(knr, path, GEM_ASTRAL) : 0;
}
