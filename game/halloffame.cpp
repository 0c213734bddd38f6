/*
 * Looks a commander number up in the leading entries of the score list.
 */
#include "game/halloffame.h"
#include "game/records_gameinfo.h"
#include "game/records_tables.h"

int32_t isinhof(int32_t cnr) {
  if (cnr < 0) return 0;
  // A stored 200 reads as -56 here, and the loop then finds nobody.
  int32_t n = (int8_t)gameinfo.hofsize;  // a signed byte in the settings
  if (n > HOFLEN) n = HOFLEN;
  for (int32_t i = 0; i < n; i++)
    if (scorelist[i] == cnr) return 1;
  return 0;
}
