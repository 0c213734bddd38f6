/*
 * Plays nation A's month on the global tables: the turn file is read, the letter's gold paid, the
 * edit run, and the orders saved with the key and password from the turn file.
 */
#include "tests/support/game/handorders.h"

#include <cstdio>

#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_turn.h"
#include "game/msgs.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "tests/support/game/fixturegame.h"

bool handorders(const char *gname, const std::function<void()> &edit, uint32_t (*clock)()) {
  int32_t got = -1, key = 0;
  char pw[100] = "";
  FILE *f = readfileheader(gname, FIXTUREGAMENBR, FIXTURETURN, 1, FIXA, &got, pw, nullptr, nullptr, 1, nullptr, &key);
  if (!f) return false;
  fclose(f);
  mystrcpy(natpassword[FIXA], pw, PASSWORDLEN);
  // The letter's gold leaves the treasury as the player's program pays it.
  const pmessrec &gift = pmess[FIXA * LETTERSPERKDM + FIXLETTERA];
  if (gift.receiver != -1 && gift.gift == GIFT_GOLD) kingdom[FIXA].gold -= gift.amount;
  edit();
  save2h(FIXA, gname, FIXTURETURN, FIXTUREGAMENBR, 0, key);
  // The clock must be set before the seed calls, and it stays set after the return.
  randomclock = clock;
  seedrandomtime();
  csrandtime();
  return true;
}
