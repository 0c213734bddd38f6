// What only the first game reset of a program run does. Alone in its own
// test program, so that no other reset runs before it.
#include <gtest/gtest.h>

#include <cstring>

#include "game/records_tables.h"
#include "game/reset.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "tablefixture.h"

class FirstReset : public TablesTest {};

TEST_F(FirstReset, SettlesTheBuiltinCountersOnce) {
  const int32_t monspr[] = {0, 5, 1200, 7};
  for (int m = 1; m <= 3; m++) {
    setname(mondata[m].name, "Type");
    mondata[m].spr = monspr[m];
  }
  setname(mondata[4].name, "end");
  mondata[4].spr = -1;
  mondata[5].spr = 99999;  // behind the end row
  itemdata[1] = {};
  itemdata[1].spr = 40;
  itemdata[1].constlevel = 1;
  itemdata[2] = {};
  itemdata[2].spr = 12;
  itemdata[3] = {};
  itemdata[3].constlevel = CL_END;
  itemdata[3].spr = 500;
  modspritecounters[SPRC_ITEM].next = 100;  // already beyond the built-in pictures
  acceptedpassword[3] = 1;
  strcpy(fixednames[12], "Bob");

  cleargame(1);
  EXPECT_EQ(highestmon, 3);
  EXPECT_EQ(statshighestmon, 3);
  EXPECT_EQ(modspritecounters[SPRC_MONSTER].base, 1201);
  EXPECT_EQ(modspritecounters[SPRC_ITEM].base, 100);
  EXPECT_EQ(acceptedpassword[3], 0);
  EXPECT_EQ(fixednames[12][0], 0);

  highestmon = 50;
  acceptedpassword[3] = 1;
  strcpy(fixednames[12], "Bob");
  modspritecounters[SPRC_MONSTER].base = 7;
  cleargame(1);
  EXPECT_EQ(highestmon, 50);
  EXPECT_EQ(acceptedpassword[3], 1);
  EXPECT_STREQ(fixednames[12], "Bob");
  EXPECT_EQ(modspritecounters[SPRC_MONSTER].base, 7);
}
