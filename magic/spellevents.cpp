#include "magic/spellevents.h"

int32_t spelleventcount = -1;
int32_t spelleventid[SPELLEVENTS];
int32_t spelleventland[SPELLEVENTS];

void clearspellevents() { spelleventcount = -1; }

int32_t addspellevent(int32_t id, int32_t lnr) {
  if (spelleventcount < -1) spelleventcount = -1;  // a damaged count starts over rather than writes below the table
  if (spelleventcount >= SPELLEVENTS - 1) return 0;
  spelleventcount++;
  spelleventid[spelleventcount] = id;
  spelleventland[spelleventcount] = lnr;
  return 1;
}
