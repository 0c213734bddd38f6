// The test game "duel" hosted month after month with the orders script of
// tests/support/game/testgame_orders.h until one nation rules the world: the
// tables checked after every phase, each phase seen doing its work, and a
// repeated hosting of the same files giving the same files.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "host/gameover.h"
#include "host/hostturn.h"
#include "host/phases.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"
#include "tests/support/game/testgame_duel.h"
#include "tests/support/game/testgame_orders.h"
#include "tests/support/game/testgames.h"

namespace duelgame {

const char *const GAME = "duel";

uint32_t fixedclock() { return 636363; }

// What the phases were seen to do over the whole game.
struct duelseen {
  int32_t moved = 0, conquered = 0, recruited = 0, healed = 0, paid = 0, income = 0, upkeep = 0, out = 0;
  int32_t before[MAXLANDS] = {}, hp = 0, gold = 0, units = 0;
};
duelseen seen;

int32_t duelwhere() {  // sum of the provinces of A's commanders' bodies
  int32_t s = 0;
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0 && unit[com[c].unr].owner == FIXA && unit[com[c].unr].hp > 0) s += unit[com[c].unr].lnr;
  return s;
}

int32_t duelhp() {
  int32_t s = 0;
  for (int32_t u = nextlivingunit(0); u >= 0; u = nextlivingunit(u + 1)) s += unit[u].hp;
  return s;
}

int32_t duelunits(int32_t k) {
  int32_t n = 0;
  for (int32_t u = nextlivingunit(0); u >= 0; u = nextlivingunit(u + 1)) n += unit[u].owner == k;
  return n;
}

int32_t duelgold() { return kingdom[FIXA].gold + kingdom[FIXC].gold; }

void duelwatch(int32_t i, bool after) {
  const std::string name = hostphases[i].name;
  if (!after) {
    seen.hp = duelhp();
    seen.gold = duelgold();
    seen.units = duelunits(FIXA) + duelunits(FIXC);
    seen.before[0] = duelwhere();
    for (int32_t l = 1; l <= landcount; l++) seen.before[l] = land[l].owner;
    return;
  }
  if (name == "host_move" && duelwhere() != seen.before[0]) seen.moved++;
  for (int32_t l = 1; l <= landcount; l++)
    if (land[l].owner != seen.before[l] && land[l].owner == FIXA) seen.conquered++;
  if (name == "host_buildarmies" && duelunits(FIXA) + duelunits(FIXC) > seen.units) seen.recruited++;
  if (name == "host_heal" && duelhp() > seen.hp) seen.healed++;
  if (name == "host_inc" && duelgold() > seen.gold) seen.income++;
  if (name == "host_upkeep" && duelgold() < seen.gold) seen.upkeep++;
  if (name == "host_payup" && duelgold() < seen.gold) seen.paid++;
  if (name == "host_losers" && kingdom[FIXC].controller != CTRL_HUMAN) seen.out++;
}

class TestGameDuel : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    ASSERT_TRUE(maketestgame(GAME));
    writetestgame(GAME);
    netmode = 1;  // the end of the game stops the hosting and leaves the test running
    hostphasewatch = duelwatch;
  }
  void TearDown() override {
    hostphasewatch = nullptr;
    randomclock = savedclock;
    netmode = 0;
  }
  uint32_t (*savedclock)() = randomclock;
  int32_t host(int32_t turn) {
    randomclock = fixedclock;
    seedrandomtime();
    csrandtime();
    return hostturn(GAME, turn);
  }
};

TEST_F(TestGameDuel, ScriptedOrdersCarryTheGameToItsWinner) {
  seen = duelseen{};
  int32_t turn = FIXTURETURN, ended = -1, outturn = -1;
  for (; turn < FIXTURETURN + 25 && ended < 0; turn++) {
    SCOPED_TRACE("hosting turn " + std::to_string(turn));
    ASSERT_EQ(writescriptorders(GAME), outturn < 0 ? 2 : 1);
    const std::map<std::string, std::string> before = gamedirfiles(GAME);
    int32_t r = host(turn);
    if (hostgameover) {
      ended = turn;
      EXPECT_EQ(r, 1);
      EXPECT_EQ(gamedirfiles(GAME), before) << "a game over writes nothing";
      break;
    }
    ASSERT_EQ(r, 0);
    EXPECT_EQ(playedturn[FIXA], 1);
    if (outturn < 0) {
      EXPECT_EQ(playedturn[FIXC], 1);
    }
    if (outturn < 0 && kingdom[FIXC].controller == CTRL_ELIMINATED) {
      outturn = turn;
      // The nation just out reads of its end in one last turn file.
      const std::string trn = std::string(nationdata[FIXC].stem) + ".trn";
      const std::map<std::string, std::string> now = gamedirfiles(GAME);
      ASSERT_TRUE(now.count(trn));
      EXPECT_NE(now.at(trn), before.at(trn));
    }
    // The month of the elimination again from the same files and clock: the
    // same files.
    if (turn == outturn) {
      const std::map<std::string, std::string> first = gamedirfiles(GAME);
      duelseen keep = seen;
      for (const auto &[name, bytes] : before) spit(gamedirof(GAME) + "/" + name, bytes);
      ASSERT_EQ(host(turn), 0);
      EXPECT_EQ(gamedirfiles(GAME), first);
      seen = keep;
    }
  }
  EXPECT_GE(outturn, 0) << "C was never eliminated";
  EXPECT_EQ(ended, outturn + 1) << "the game ends at the hosting after the elimination";
  EXPECT_EQ(gameinfo.winner, FIXA);
  EXPECT_EQ(kingdom[FIXC].controller, CTRL_OUT);  // the last turn file written, then out
  EXPECT_GT(seen.moved, 0);
  EXPECT_GT(seen.conquered, 0);
  EXPECT_GT(seen.recruited, 0);
  EXPECT_GT(seen.healed, 0);
  EXPECT_GT(seen.income, 0);
  EXPECT_GT(seen.upkeep, 0);
  EXPECT_GT(seen.paid, 0);
  EXPECT_GT(seen.out, 0);
  const std::string log = readlog();
  for (const char *line : {"initbattle", " is out! (lands ", "Only one team left", "The true God has ascended!"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

}  // namespace duelgame
