// Whole hosted turns of the fixture game with recruitment queues: the gold
// and the queues of the new turn files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/random.h"
#include "game/files_header.h"
#include "game/files_turn.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "host/hostturn.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace {

const char *const GAME = "fixeconomy";

uint32_t fixedclock() { return 424242; }

struct outcome {
  int32_t gold, uqlen, upaid, troops;
};

class EconomyTurn : public testing::Test {
 protected:
  void SetUp() override {
    memcpy(saved, nationdata[FIXA].recruit, sizeof saved);
    const int32_t list[] = {FIXTROOPTYPE, -2, FIXLEADERTYPE, -1};
    memcpy(nationdata[FIXA].recruit, list, sizeof list);
  }
  void TearDown() override {
    memcpy(nationdata[FIXA].recruit, saved, sizeof saved);
    randomclock = savedclock;
  }
  // Hosts one turn of the fixture game with n troops queued in A's capital,
  // the first paid of them paid, and reads A's new turn file.
  outcome host(int32_t n, int32_t paid) {
    hostsetup();
    makefixturegame();
    highestmon = FIXMONSTERTYPE;
    mondata[FIXTROOPTYPE].gcost = 15;
    mondata[FIXTROOPTYPE].rcost = 1;
    landrec &l = land[FIXCAPA];
    l.cqlen = 0;
    l.cpaid = 0;
    l.uqlen = static_cast<int16_t>(n);
    for (int32_t i = 0; i < n; i++) l.uqueue[i] = FIXTROOPTYPE;
    l.upaid = static_cast<uint16_t>(paid);
    l.respool = 1000;
    // The hire of the company hangs on a die, which would blur the sums.
    kingdom[FIXA].mercbid[0] = 0;
    writefixturegame(GAME);
    randomclock = fixedclock;
    seedrandomtime();
    csrandtime();
    EXPECT_EQ(hostturn(GAME, FIXTURETURN), 0);
    int32_t turn = -1;
    FILE *f = readfileheader(GAME, FIXTUREGAMENBR, FIXTURETURN + 1, 1, FIXA, &turn, nullptr, nullptr, nullptr, 1);
    EXPECT_TRUE(f);
    outcome o{};
    if (!f) return o;
    cleargame(1);
    EXPECT_TRUE(getturndata(FIXA, f));
    fclose(f);
    o.gold = kingdom[FIXA].gold;
    o.uqlen = land[FIXCAPA].uqlen;
    o.upaid = land[FIXCAPA].upaid;
    for (int32_t u = 0; u <= highestunit; u++)
      o.troops += unit[u].hp > 0 && unit[u].mnr == FIXTROOPTYPE && unit[u].lnr == FIXCAPA && unit[u].owner == FIXA;
    return o;
  }
  int32_t saved[NATIONRECRUIT];
  quietevents quiet;  // the gold of random events would blur the sums
  uint32_t (*savedclock)() = randomclock;
};

TEST_F(EconomyTurn, GoldFollowsUpkeepAndPayment) {
  const outcome none = host(0, 0);
  EXPECT_EQ(none.uqlen, 0);
  EXPECT_NE(readlog().find("host: upkeep"), std::string::npos);
  EXPECT_NE(readlog().find("host: payup"), std::string::npos);
  EXPECT_NE(readlog().find("host: buildarmies"), std::string::npos);
  EXPECT_NE(readlog().find("host: research"), std::string::npos);

  // Unpaid: nothing comes this month, and the payment step pays them all.
  const outcome unpaid = host(4, 0);
  EXPECT_EQ(unpaid.troops, none.troops);
  EXPECT_EQ(unpaid.uqlen, 4);
  EXPECT_EQ(unpaid.upaid, 4);
  EXPECT_EQ(unpaid.gold, none.gold - 4 * 15);

  // Paid: they come as queued, and each adds 15 / 15 = 1 gold of upkeep.
  const outcome paid = host(4, 4);
  EXPECT_EQ(paid.troops, none.troops + 4);
  EXPECT_EQ(paid.uqlen, 0);
  EXPECT_EQ(paid.gold, none.gold - 4);

  // A paid count beyond the queue pays for nothing more.
  const outcome over = host(4, 60);
  EXPECT_EQ(over.troops, paid.troops);
  EXPECT_EQ(over.gold, paid.gold);
  EXPECT_NE(readlog().find("paid units 60 of province 1 cut to 4"), std::string::npos);
}

TEST_F(EconomyTurn, SameFilesAndClockGiveTheSameNewFiles) {
  host(4, 2);
  std::string first = slurp(gamedirof(GAME) + "/" + nationdata[FIXA].stem + ".trn");
  host(4, 2);
  std::string second = slurp(gamedirof(GAME) + "/" + nationdata[FIXA].stem + ".trn");
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first == second) << "the new turn files differ";
}

}  // namespace
