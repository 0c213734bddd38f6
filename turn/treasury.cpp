/*
 * Adds up the gems a commander carries and moves those of one path from a player's commanders into
 * the kingdom's stock. The pooling walks lab provinces whose fort the player owns, then the
 * commanders listed in each, and empties each purse it takes from.
 */
#include "turn/treasury.h"

#include <algorithm>

#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"

namespace {

enum { GEMSTOCKMAX = 32767 };  // the treasury's counters are 16-bit

}  // namespace

int32_t comgems(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS) return 0;
  int32_t n = 0;
  for (int32_t p = 0; p < NGEMS; p++) n += com[cnr].gems[p];
  return n;
}

int32_t PG(int32_t pl, int32_t path) {
  quitif(pl < 0 || pl >= MAXKINGDOMS || path < 0 || path >= NGEMS, "PG: bad");
  int32_t moved = 0;
  int16_t &stock = kingdom[pl].gems[path];
  // Only commanders in the player's lab provinces can hand gems in, so only
  // those provinces' lists are walked.
  for (int32_t lnr = 1; lnr <= landcount && lnr <= MAXLNR; lnr++) {
    const landrec &l = land[lnr];
    if (l.lab < 1 || l.fortowner != pl) continue;
    for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
      const int32_t u = com[c].unr;
      if (u < 0 || u >= MAXUNITS) continue;
      const unitrec &un = unit[u];
      if (un.owner != pl || un.hp <= 0 || un.home == -2 || un.lnr != lnr) continue;
      // A reference into the commander's record, so zeroing it further down empties his purse and
      // a second call finds nothing there.
      int8_t &g = com[c].gems[path];
      if (g <= 0) continue;
      moved += g;
      // The sum is formed in 32 bits and capped before narrowing: 32760 + 20 is stored as 32767.
      stock = static_cast<int16_t>(std::min<int32_t>(stock + g, GEMSTOCKMAX));
      g = 0;
    }
  }
  return moved;
}
