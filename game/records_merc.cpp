/*
 * Holds and resets the mercenary tables; leader needs -1 because 0 is a commander number.
 */
#include "game/records_merc.h"
#include <cstring>

mercrec merc[MAXMERCS];
uint8_t usedbands[MAXBANDS];

void clearmercs() {
  memset(merc, 0, sizeof merc);
  for (auto &m : merc) m.leader = -1;
  memset(usedbands, 0, sizeof usedbands);
}
