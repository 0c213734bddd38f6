// Stand-in until the team queries of new game creation land.
#include "frontend/teams.h"

#include "game/records_kingdom.h"

int32_t isteamleader(int32_t k) {
  // The range tests come first so that a bad k never indexes the table.
  if (k < 0 || k >= MAXKINGDOMS || kingdom[k].teamleader != k) return 0;
  for (int32_t o = 5; o < MAXKINGDOMS; o++)
    if (o != k && kingdom[o].teamleader == k) return 1;
  return 0;
}

int32_t teamsize(int32_t k) {
  if (k < 0 || k >= MAXKINGDOMS) return 0;
  int32_t t = kingdom[k].teamleader;
  // Without a team k stands alone; otherwise the loop adds each comparison's 0 or 1.
  if (t < 5) return 1;
  int32_t n = 0;
  for (int32_t o = 5; o < MAXKINGDOMS; o++) n += kingdom[o].teamleader == t;
  return n;
}
