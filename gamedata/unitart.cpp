/*
 * Assigns unit sheet entries to monster types, built once on first use; later changes to unitart
 * are not seen.
 */
#include "gamedata/unitart.h"

namespace {

struct slots {
  int32_t nr[UNITARTROWS];
  int32_t end;
  slots() {
    end = UNITARTFIRST;
    for (int32_t m = 0; m < UNITARTROWS; m++) {
      const bool last = unitart[m].scale == -1;
      // A row with a picture takes two entries: the first gets 1408, the next 1410. Rows without
      // one use up none.
      nr[m] = !last && unitart[m].pic && unitart[m].pic[0] ? end : -1;
      if (nr[m] >= 0) end += 2;
      // The rows after the END row stay without pictures.
      if (last)
        for (int32_t k = m; k < UNITARTROWS; k++) nr[k] = -1;
      if (last) break;
    }
  }
};

const slots &table() {
  static const slots s;
  return s;
}

}  // namespace

int32_t unitartslot(int32_t mnr) { return mnr >= 0 && mnr < UNITARTROWS ? table().nr[mnr] : -1; }

int32_t unitartend() { return table().end; }
