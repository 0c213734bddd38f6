// The wandering point of orvane, the spread phase, and the scales and
// defence that follow from the orvane, on the fixture game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/random.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "game/rules_predicates.h"
#include "gamedata/nations.h"
#include "host/orvane.h"
#include "host/phases.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace orvanespread_test_file {

namespace {

class OrvaneRules : public testing::Test {
 protected:
  nationrow saved[3];
  void SetUp() override {
    hostsetup();
    makefixturegame();
    for (int32_t i = 0; i < 3; i++) saved[i] = nationdata[FIXA + i];
    for (int32_t p = 1; p <= landcount; p++) land[p].orvane = 0, land[p].orvowner = -1;
    seedrandom(77);
  }
  void TearDown() override {
    for (int32_t i = 0; i < 3; i++) nationdata[FIXA + i] = saved[i];
  }
  static void natfeat(int32_t k, int32_t code, int32_t v) {
    nationrow &r = nationdata[k];
    int32_t i = 0;
    while (i < NATIONATTRS - 1 && r.featid[i] > 0) i++;
    r.featid[i] = code;
    r.featval[i] = v;
    r.featid[i + 1] = 0;
  }
  static int32_t totalorvane(int32_t owner) {
    int32_t n = 0;
    for (int32_t p = 1; p <= landcount; p++)
      if (land[p].orvowner == owner) n += land[p].orvane;
    return n;
  }
};

// A's god spreads strength 5 (no temple bonus for a team of two with two temples).
TEST_F(OrvaneRules, PointSettlesWandersOnOrGivesUp) {
  // An empty start province takes the point at once.
  plopp(FIXA, 3, 100);
  EXPECT_EQ(land[3].orvane, 1);
  EXPECT_EQ(land[3].orvowner, FIXA);
  // At the god's strength the point walks on and settles somewhere else.
  land[3].orvane = 5;
  plopp(FIXB, 3, 100);  // B's team leader is A: it is A's orvane
  EXPECT_EQ(land[3].orvane, 5);
  EXPECT_EQ(totalorvane(FIXA), 6);
  // With every province at the god's strength it gives up after its moves.
  for (int32_t p = 1; p <= landcount; p++) land[p].orvane = 5, land[p].orvowner = FIXA;
  clearlog();
  plopp(FIXA, 3, 100);
  EXPECT_EQ(totalorvane(FIXA), 5 * landcount);
  EXPECT_NE(readlog().find("Orvane couldn't spread  start 3, end "), std::string::npos);
  EXPECT_NE(readlog().find(", t 1500\n"), std::string::npos);
  // A province without neighbours swallows it.
  land[3].orvane = 5;
  memset(landgeo[3].nbr, 0, sizeof landgeo[3].nbr);
  plopp(FIXA, 3, 100);
  EXPECT_NE(readlog().find("Orvane sucked into black hole at 3\n"), std::string::npos);
  // A chance of 0 draws once and does nothing; bad numbers do nothing.
  plopp(FIXA, 2, 0);
  plopp(FIXA, 0, 100);
  plopp(-1, 2, 100);
  plopp(FIXA, landcount + 1, 100);
  EXPECT_EQ(totalorvane(FIXA), 5 * landcount);
}

TEST_F(OrvaneRules, StrongGodWearsDownAForeignTenAtHalfPlusBonus) {
  com[FIXGODA].orvanestr = 10;
  struct {
    int32_t bonus, lo, hi;
  } cases[] = {{0, 45, 55}, {20, 65, 75}};
  for (const auto &c : cases) {
    nationdata[FIXA] = saved[0];
    if (c.bonus) natfeat(FIXA, 42, c.bonus);
    int32_t falls = 0;
    const int32_t tries = 2000;
    for (int32_t i = 0; i < tries; i++) {
      land[3].orvane = 10;
      land[3].orvowner = FIXC;
      plopp(FIXA, 3, 100);
      falls += land[3].orvane == 9;
      ASSERT_EQ(land[3].orvowner, FIXC);
    }
    EXPECT_GE(falls * 100 / tries, c.lo) << c.bonus;
    EXPECT_LE(falls * 100 / tries, c.hi) << c.bonus;
  }
  // A foreign point of 1 worn away leaves the province without an owner.
  land[3].orvane = 1;
  land[3].orvowner = FIXC;
  for (int32_t i = 0; i < 20 && land[3].orvane > 0; i++) plopp(FIXA, 3, 100);
  EXPECT_EQ(land[3].orvane, 0);
  EXPECT_EQ(land[3].orvowner, -1);
}

TEST_F(OrvaneRules, SpreadPhaseSourcesAndSacrifices) {
  // Blood sacrifice without the nation's trait: slaves kept, order removed.
  com[FIXPROPHETA].host_order = 33;
  com[FIXPROPHETA].gems[P_BLOOD] = 4;
  com[FIXPROPHETA].paths[P_HOLY] = 2;
  // A dying nation's god still spreads one point a month, at 100 % as its team's leader.
  natfeat(FIXA, 131, 1);
  kingdom[FIXB].controller = CTRL_NONE;
  kingdom[FIXC].controller = CTRL_NONE;
  com[FIXGODA].orvanestr = 10;
  kingdom[FIXA].prophet = -1;
  land[FIXCAPA].temple = 0;
  for (int32_t p = 1; p <= landcount; p++) land[p].lflags &= static_cast<uint16_t>(~LF_VPMASK);  // no thrones
  gameturn = 10;
  clearlog();
  host_spreadorv();
  EXPECT_EQ(com[FIXPROPHETA].host_order, 0);
  EXPECT_EQ(com[FIXPROPHETA].gems[P_BLOOD], 4);
  EXPECT_NE(readlog().find("Invalid blood sacrifice, 5\n"), std::string::npos);
  EXPECT_EQ(totalorvane(FIXA), 1);
  EXPECT_EQ(land[FIXCAPA].orvane, 1);

  // With the trait the priest gives up to his holy level of slaves, a point each.
  nationdata[FIXA] = saved[0];
  natfeat(FIXA, 132, 1);
  natfeat(FIXA, 131, 1);
  land[FIXCAPA].orvane = 0;
  com[FIXPROPHETA].host_order = 33;
  kingdom[FIXA].gems[P_BLOOD] = 1;
  host_spreadorv();
  EXPECT_EQ(com[FIXPROPHETA].gems[P_BLOOD], 2);
  EXPECT_EQ(totalorvane(FIXA), 2 + 1);
  EXPECT_EQ(com[FIXPROPHETA].host_order, 0);  // no temple left to sacrifice at
  EXPECT_EQ(kingdom[FIXA].gems[P_BLOOD], 1);

  // In the first months every capital keeps at least one point of its own.
  for (int32_t p = 1; p <= landcount; p++) land[p].orvane = 0, land[p].orvowner = -1;
  kingdom[FIXB].controller = CTRL_HUMAN;
  land[FIXCAPB].orvane = 3;
  land[FIXCAPB].orvowner = FIXC;
  gameturn = 2;
  host_spreadorv();
  EXPECT_GE(land[FIXCAPB].orvane, 1);
  EXPECT_EQ(land[FIXCAPB].orvowner, FIXA);
}

TEST_F(OrvaneRules, ScalesDriftAndSpreadingNeighbours) {
  // Strength 10 of a god with cold 3: one step a month, at most, up to 3.
  for (int32_t p = 1; p <= landcount; p++) landgeo[p].nbr[0] = 0;  // no neighbours push
  orvanes[FIXA].godscales[SC_COLD] = 3;
  land[3].orvane = 10;
  land[3].orvowner = FIXA;
  land[3].scales[SC_COLD] = -3;
  for (int32_t month = 1; month <= 8; month++) {
    const int32_t before = land[3].scales[SC_COLD];
    host_scales();
    const int32_t after = land[3].scales[SC_COLD];
    EXPECT_LE(after - before, 1);
    EXPECT_GE(after - before, 0);
  }
  EXPECT_EQ(land[3].scales[SC_COLD], 3);

  // A heat-spreading neighbour (h = 2) makes cold 0 hotter, to -2 and no further.
  makefixturegame();
  for (int32_t p = 1; p <= landcount; p++) land[p].orvane = 0, land[p].orvowner = -1;
  natfeat(FIXC, 47, 2);
  orvanes[FIXC].godscales[SC_COLD] = -3;
  land[4].orvane = 5;
  land[4].orvowner = FIXC;
  land[3].scales[SC_COLD] = 0;
  int32_t lowest = 0;
  for (int32_t month = 0; month < 40; month++) {
    host_scales();
    lowest = std::min<int32_t>(lowest, land[3].scales[SC_COLD]);
  }
  EXPECT_EQ(lowest, -2);
  EXPECT_EQ(land[3].scales[SC_COLD], -2);
  for (int32_t p = 1; p <= landcount; p++)
    for (int8_t s : land[p].scales) ASSERT_TRUE(s >= -3 && s <= 3);
}

TEST_F(OrvaneRules, DefenceFromConscriptionHeldToThePopulation) {
  natfeat(FIXA, 130, 5);
  struct {
    int32_t lnr;
    uint32_t terrain;
    bool grows;
  } cases[] = {{2, TER_FARM, true}, {2, TER_SEA, false}};
  for (const auto &c : cases) {
    land[c.lnr].orvane = 10;
    land[c.lnr].orvowner = FIXA;
    land[c.lnr].scales[SC_TURMOIL] = -3;
    land[c.lnr].defence = 1;
    landgeo[c.lnr].terrain = c.terrain;
    for (int32_t i = 0; i < 20; i++) host_conscription();
    EXPECT_EQ(land[c.lnr].defence > 1, c.grows) << c.terrain;
  }
  // 120 people keep a defence of 12 at most; a negative population is none.
  land[2].population = 12;
  land[2].defence = 30;
  land[6].population = -4;
  land[6].defence = 3;
  host_undefence();
  EXPECT_EQ(land[2].defence, 12);
  EXPECT_EQ(land[6].population, 0);
  EXPECT_EQ(land[6].defence, 0);
  EXPECT_NE(readlog().find("  reducing defence in 2 due to low pop\n"), std::string::npos);
}

}  // namespace

}  // namespace orvanespread_test_file
