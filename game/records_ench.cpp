/*
 * Holds the enchantment table; zeroing a record frees its slot, since kind 0 marks a free one.
 */
#include "game/records_ench.h"
#include <cstring>
#include "foundation/fatal.h"

enchrec ench[MAXENCH];
int32_t highestench = -1;

void clearench(int32_t enr) {
  quitif(enr < 0 || enr >= MAXENCH, "clearench: bad enr");
  memset(&ench[enr], 0, sizeof ench[enr]);
}

void clearenchs() {
  memset(ench, 0, sizeof ench);
  highestench = -1;
}
