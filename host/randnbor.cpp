/*
 * Picks one of a province's listed neighbours at random; a bad number or no neighbours gives -1.
 */
#include "foundation/random.h"
#include "game/records_land.h"
#include "host/events.h"

int32_t randnbor(int32_t lnr) {
  if (lnr < 1 || lnr > landcount || lnr >= MAXLANDS) return -1;
  int32_t count = 0;
  while (count < MAXNBR && landgeo[lnr].nbr[count] >= 1) count++;
  if (count == 0) return -1;
  return landgeo[lnr].nbr[random(count)];
}
