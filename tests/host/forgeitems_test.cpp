// Forge orders turned into items of the nation's laboratory pool: artifacts
// and their limits, monthly forging, a full pool, and orders no forge can make.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/random.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "gamedata/items.h"
#include "host/hostinit.h"
#include "host/phases.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgames.h"
#include "turn/orders.h"

namespace forgeitems_test_file {
namespace {

// Test items in deleted rows of the table; row 340 stays deleted.
enum { RING = 311, STAFF, CROWN, SCEPTRE, PATHLESS, WISHED, DELETEDROW = 340 };

// Zeroes the row first, so nothing of the shipped entry survives beside the fields set here. The
// secondary path is set to 255; SetUp gives STAFF alone a real one afterwards.
void testitem(int32_t row, const char *name, int32_t level, int32_t path) {
  itemrow &it = itemdata[row];
  memset(&it, 0, sizeof it);
  snprintf(it.name, sizeof it.name, "%s", name);
  it.constlevel = static_cast<int8_t>(level);
  it.mainpath = static_cast<int8_t>(path);
  it.mainlevel = 1;
  it.secondarypath = 255;
  it.type = 8;
}

class Forging : public testing::Test {
 protected:
  // Tests also call this directly to start over between cases, so everything they alter (pool,
  // counts, gems, flags, messages, seed) has to be put back here.
  void SetUp() override {
    hostsetup();
    ASSERT_TRUE(maketestgame("economy"));
    // The drop test needs a row that really is deleted, so the fixture stops here if the table has
    // come to use it.
    ASSERT_EQ(itemdata[DELETEDROW].constlevel, CL_DELETED) << "the shipped table took the row";
    testitem(RING, "Copper Ring", 1, P_FIRE);
    testitem(STAFF, "Ash Staff", 1, P_FIRE);
    itemdata[STAFF].secondarypath = P_EARTH;
    itemdata[STAFF].secondarylevel = 1;
    testitem(CROWN, "Crown of Ages", 4, P_FIRE);
    testitem(SCEPTRE, "Sceptre of Ages", 4, P_FIRE);
    testitem(PATHLESS, "Pathless Thing", 1, -1);
    testitem(WISHED, "Wished Bauble", CL_UNFORGEABLE, P_FIRE);
    memset(kingdom[FIXA].labitems, 0, sizeof kingdom[FIXA].labitems);
    memset(itemsinplay, 0, sizeof itemsinplay);
    // Research and gems are set high so that neither stands in the way of the forgings the tests
    // expect to succeed.
    research[FIXA].level[3] = 20;
    for (int16_t &g : kingdom[FIXA].gems) g = 100;
    gameinfo.gflags &= ~GF_ARTRESTRICT;
    troop = unit[2].mnr;
    leader = unit[1].mnr;
    clearmsgs();
    seedrandom(99);
  }
  // Each call adds another commander, so two calls give two smiths working in the same month. The
  // order's _a1 is the item, _a2 the Fire gems and _a3 the Earth gems already paid; nothing is
  // taken from the treasury here.
  int32_t smith(int32_t item, int32_t order = ORD_FORGE) {
    const int32_t c = popgang(troop, leader, 0, FIXA, FIXCAPA);
    EXPECT_GE(c, 0);
    memset(com[c].paths, 0, sizeof com[c].paths);
    com[c].paths[P_FIRE] = 5;
    com[c].paths[P_EARTH] = 5;
    com[c].host_order = static_cast<uint8_t>(order);
    com[c]._a1 = item;
    com[c]._a2 = 5;
    com[c]._a3 = 0;
    return c;
  }
  // Counts slots, not kinds: two Ash Staffs give 2.
  static int32_t inpool(int32_t item) {
    int32_t n = 0;
    for (int16_t it : kingdom[FIXA].labitems) n += it == item;
    return n;
  }
  int32_t troop = 0, leader = 0;
};

TEST_F(Forging, OrdersNoForgeCanMakeAreDroppedAndLogged) {
  // 70000 does not even fit the 16-bit slots of the pool; PATHLESS has main path -1, and WISHED
  // carries the unforgeable level.
  const int32_t items[] = {0, -5, 1000, 70000, PATHLESS, WISHED, DELETEDROW};
  for (int32_t item : items) {
    SCOPED_TRACE(item);
    const int32_t c = smith(item);
    clearlog();
    host_forgeitems();
    EXPECT_EQ(com[c].host_order, 0);
    EXPECT_NE(readlog().find("dropped"), std::string::npos);
    for (int16_t it : kingdom[FIXA].labitems) EXPECT_EQ(it, 0);
    // The smith dies so that only the next round's commander is at work.
    setunithp(com[c].unr, 0);
  }
}

TEST_F(Forging, OneArtifactAMonthWhenLimitedAndNoArtifactTwice) {
  for (int32_t limited = 0; limited <= 1; limited++) {
    SCOPED_TRACE(limited);
    // SetUp clears GF_ARTRESTRICT, so the flag may only be raised after it.
    SetUp();
    if (limited) gameinfo.gflags |= GF_ARTRESTRICT;
    smith(CROWN);
    smith(SCEPTRE);
    host_forgeitems();
    // The sum is tested because either artifact may be the one that gets made under the limit.
    EXPECT_EQ(inpool(CROWN) + inpool(SCEPTRE), limited ? 1 : 2);
    EXPECT_EQ(msgtexts(FIXA).find("A maximum of one artifact can be forged each month.") != std::string::npos,
              limited == 1);
  }
  SetUp();
  // A count of one means the Crown already exists somewhere, which is enough to refuse it even
  // with the monthly limit off.
  itemsinplay[CROWN] = 1;
  const int16_t power = ritualpower;
  const int32_t c = smith(CROWN);
  host_forgeitems();
  EXPECT_EQ(inpool(CROWN), 0);
  EXPECT_NE(msgtexts(FIXA).find("failed in the creation of Crown of Ages. Someone else has already forged that artifact."),
            std::string::npos);
  // The 5 is the smith's _a2, the gems he put into the failed attempt.
  EXPECT_EQ(ritualpower, power + 5) << "the attempt still feeds the horrors";
  EXPECT_EQ(com[c].host_order, 0);
}

TEST_F(Forging, MonthlyForgingPaysForTheNextMonthButNeverRepeatsAnArtifact) {
  const int32_t c = smith(STAFF, ORD_FORGEMONTHLY);
  const int16_t fire = kingdom[FIXA].gems[P_FIRE], earth = kingdom[FIXA].gems[P_EARTH];
  host_forgeitems();
  EXPECT_EQ(inpool(STAFF), 1);
  EXPECT_EQ(com[c].host_order, ORD_FORGEMONTHLY);
  EXPECT_EQ(com[c]._a1, STAFF);
  EXPECT_GT(com[c]._a2, 0);
  EXPECT_GT(com[c]._a3, 0);
  // The smith's first payment never touched the stock, so the whole drop is the price of the
  // coming month, which the host writes into _a2 and _a3 as it takes the gems.
  EXPECT_EQ(kingdom[FIXA].gems[P_FIRE], fire - com[c]._a2);
  EXPECT_EQ(kingdom[FIXA].gems[P_EARTH], earth - com[c]._a3);
  host_forgeitems();
  EXPECT_EQ(inpool(STAFF), 2);

  // The third staff was paid for during the second call, so it is still made; only the payment for
  // a fourth fails, and that ends the order.
  kingdom[FIXA].gems[P_FIRE] = 0;  // the next month cannot be paid
  host_forgeitems();
  EXPECT_EQ(inpool(STAFF), 3);
  EXPECT_EQ(com[c].host_order, 0);

  const int32_t a = smith(CROWN, ORD_FORGEMONTHLY);
  kingdom[FIXA].gems[P_FIRE] = 100;
  host_forgeitems();
  EXPECT_EQ(inpool(CROWN), 1);
  // The gems are there again, yet the order ends, since a second Crown could not be made.
  EXPECT_EQ(com[a].host_order, 0);
}

TEST_F(Forging, AFullPoolLosesItsLastItemAndTheOwnerIsTold) {
  for (int16_t &it : kingdom[FIXA].labitems) it = RING;
  smith(STAFF);
  host_forgeitems();
  EXPECT_EQ(kingdom[FIXA].labitems[LABITEMS - 1], STAFF);
  // Only the last slot is overwritten; the other rings keep their places.
  EXPECT_EQ(inpool(RING), LABITEMS - 1);
  EXPECT_NE(msgtexts(FIXA).find("Copper Ring was lost"), std::string::npos) << msgtexts(FIXA);
}

TEST_F(Forging, TheForgedCountStopsAtItsLimit) {
  // Two rings would bring 126 to 128. The count stays at 127, but both rings still reach the pool.
  itemsinplay[RING] = 126;
  smith(RING);
  smith(RING);
  host_forgeitems();
  EXPECT_EQ(inpool(RING), 2);
  EXPECT_EQ(itemsinplay[RING], 127);
}

}  // namespace
}  // namespace forgeitems_test_file
