// Stand-in until the real one lands: the point settles where it starts and
// draws nothing, so new games get their capital's orvane without the wander.
#include "host/orvane.h"

#include "game/records_land.h"

enum { MAXORVANE = 10 };

void plopp(int32_t k, int32_t lnr, int32_t str) {
  if (lnr < 1 || lnr > landcount) return;
  landrec &l = land[lnr];
  if (l.orvowner == k || l.orvane <= 0) {
    l.orvowner = static_cast<int16_t>(k);
    if (l.orvane < MAXORVANE && l.orvane < str) l.orvane++;
  } else {
    l.orvane--;
  }
}
