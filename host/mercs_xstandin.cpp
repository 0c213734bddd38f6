// Stand-in until the real one lands: the bids are returned and the slot freed.
#include "host/mercs.h"

#include "foundation/fatal.h"
#include "game/records_kingdom.h"
#include "game/records_merc.h"

void releasemercband(int32_t b) {
  quitif(b < 0 || b >= MAXMERCS, "releasemercband: bad b");
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    kingdom[k].gold += kingdom[k].mercbid[b];
    kingdom[k].mercbid[b] = 0;
    kingdom[k].mercland[b] = -1;
  }
  merc[b].leader = -1;
}
