// The computer players' wars, truces and targets.
#include <gtest/gtest.h>

#include <string>

#include "ai/diplo.h"
#include "ai/driver.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/msgs.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace diplo_test_file {

namespace {

enum { K = 6, FOE = 7, FRIEND = 8 };

class AiDiplo : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(4);
    clearwarmatrix();
    for (int32_t k = 0; k < MAXKINGDOMS; k++) kingdom[k].teamleader = static_cast<int16_t>(k);
    for (int32_t k : {K, FOE, FRIEND}) kingdom[k].controller = CTRL_AI;
    for (int32_t l = 1; l <= landcount; l++) land[l].owner = land[l].fortowner = K;
    kingdom[K].capital = 1;
    dbglevel = 2;
  }
  int32_t count(const std::string &text, const std::string &what) {
    int32_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
  }
};

TEST_F(AiDiplo, AddDiploSaturatesAndSkipsAllies) {
  struct row {
    int8_t start;
    int32_t delta, floor, want;
  } rows[] = {{0, 5, 0, 5}, {120, 20, 0, 127}, {127, 127, 0, 127}, {3, -10, 0, 0}, {3, -10, -5, -5}};
  for (const row &r : rows) {
    warmatrix[K][FOE] = r.start;
    EXPECT_EQ(adddiplo(K, FOE, r.delta, r.floor), r.want) << int(r.start) << "+" << r.delta;
    EXPECT_EQ(warmatrix[K][FOE], r.want);
    EXPECT_EQ(warmatrix[FOE][K], 0) << "one direction only";
  }
  EXPECT_EQ(adddiplo(-1, FOE, 5, 0), 0);
  EXPECT_EQ(adddiplo(K, -3, 5, 0), 0);
}

TEST_F(AiDiplo, OpenToStartWarByTypeAndTurn) {
  struct row {
    int16_t type;
    int32_t turn;
    int32_t lo, hi;  // how many of 200 tries may start a war
  } rows[] = {{2, 15, 0, 0}, {2, 39, 1, 60}, {1, 10, 5, 40}, {3, 0, 200, 200},
              {0, 0, 200, 200}, {9, 10, 0, 0}, {9, 40, 200, 200}, {2, 45, 200, 200}};
  for (const row &r : rows) {
    kingdom[K].aitype = r.type;
    gameturn = r.turn;
    seedrandom(5);
    int32_t yes = 0;
    for (int32_t i = 0; i < 200; i++) yes += otsw(K);
    EXPECT_GE(yes, r.lo) << r.type << " turn " << r.turn;
    EXPECT_LE(yes, r.hi) << r.type << " turn " << r.turn;
  }
}

TEST_F(AiDiplo, TrucesDecayAndAlliesShareWars) {
  warmatrix[K][FOE] = 1;
  warmatrix[K][FRIEND] = 100;
  kingdom[K].aitype = 9;  // never starts a war of its own
  ai_pm(K);
  EXPECT_EQ(warmatrix[K][FOE], 0);
  EXPECT_EQ(count(readlog(), "6 has requested a truce with 7\n"), 1);
  EXPECT_EQ(warmatrix[K][FRIEND], 74) << "cut to 75 first";
  dbgreset();
  kingdom[FRIEND].teamleader = K;
  kingdom[K].teamleader = K;
  warmatrix[FRIEND][FOE] = 30;
  sharewars(K);
  ASSERT_TRUE(allied(K, FRIEND));
  ASSERT_FALSE(allied(K, FOE));
  EXPECT_EQ(warmatrix[K][FOE], 30);
  EXPECT_EQ(warmatrix[K][FRIEND], 74) << "a war on an ally is not taken over";
}

TEST_F(AiDiplo, DeclareWarPicksANeighbourAndWrites) {
  link(1, 2);
  land[2].owner = land[2].fortowner = FOE;
  gameturn = 50;
  EXPECT_EQ(nbrborderlands(K, FOE), 1);
  EXPECT_EQ(nbrborderlands(K, FRIEND), 0);
  EXPECT_EQ(nbrborderlands(K, -1), 1);
  EXPECT_EQ(declarewar(K), FOE);
  EXPECT_EQ(warmatrix[K][FOE], 10);
  EXPECT_EQ(count(readlog(), "Player 6 started war with player 7\n"), 1);
  EXPECT_EQ(nbrwars(K), 1);
}

TEST_F(AiDiplo, DefendTheLostCapitalOverABesiegedFort) {
  land[2].fort = 1;
  land[2].owner = FOE;  // own fort under siege
  land[1].owner = FOE;  // capital's countryside lost
  kingdom[K].aitype = 9;
  ai_pm(K);
  EXPECT_EQ(aidefendland(K), 1);
  land[1].owner = K;
  ai_pm(K);
  EXPECT_EQ(aidefendland(K), 2);
  kingdom[K].capital = 3000;
  ai_pm(K);
  EXPECT_EQ(count(readlog(), "ai: bad home"), 1) << "logged, not fatal";
}


TEST_F(AiDiplo, ArmiesAreDrawnToTheNearestThroneAndOutOfAFrontlessHome) {
  // 1-2-3-4 in a row, all K's but for 4 and 3 as set below.
  link(1, 2);
  link(2, 3);
  link(3, 4);
  kingdom[K].aitype = 9;  // never starts a war
  gameinfo.victory = VIC_THRONES;
  // An independent throne two steps away, an independent plain province
  // beside the capital's neighbour: the throne draws the armies at times.
  land[3].owner = land[3].fortowner = 0;
  land[4].owner = land[4].fortowner = 0;
  land[4].lflags = static_cast<uint16_t>((land[4].lflags & ~LF_VPMASK) | 2);
  int32_t throne = 0;
  for (int32_t seed = 1; seed <= 40; seed++) {
    seedrandom(seed);
    aiattackland(K) = 0;
    aiattackturns(K) = 0;
    ai_pm(K);
    throne += aiattackland(K) == 4;
    EXPECT_TRUE(aiattackland(K) == 4 || aiattackland(K) < 1 || land[aiattackland(K)].fort) << seed;
  }
  EXPECT_GT(throne, 10);
  EXPECT_LT(throne, 35) << "half the time, and only when no target is set";
  // Not a game of thrones, and the independent 3 borders K: a front of its own.
  gameinfo.victory = 0;
  for (int32_t seed = 1; seed <= 20; seed++) {
    seedrandom(seed);
    aiattackland(K) = 0;
    aiattackturns(K) = 0;
    ai_pm(K);
    EXPECT_NE(aiattackland(K), 3) << "a front of its own: no far target";
  }
  // All that borders K is its own or a peaceful rival's: the nearest
  // hostile province beyond is the target.
  emptygame(5);
  for (int32_t k : {K, FOE, FRIEND}) kingdom[k].controller = CTRL_AI;
  kingdom[K].aitype = 9;
  kingdom[K].capital = 1;
  for (int32_t l = 1; l <= 5; l++) land[l].owner = land[l].fortowner = l <= 3 ? K : l == 4 ? FOE : 0;
  for (int32_t l = 1; l < 5; l++) link(l, l + 1);
  seedrandom(3);
  aiattackland(K) = 0;
  aiattackturns(K) = 0;
  ai_pm(K);
  EXPECT_EQ(aiattackland(K), 5);
  EXPECT_GE(aiattackturns(K), 3);
}

}  // namespace

}  // namespace diplo_test_file
