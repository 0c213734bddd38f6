// Free squad numbers and the squad queries.
#include <gtest/gtest.h>
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/squads.h"
#include "tests/game/unitfixture.h"
#include "game/squadunits.h"

namespace {

class Squads : public testing::Test {
 protected:
  void SetUp() override {
    emptytables();
    seedrandom(321);
  }
  static int32_t alive(int32_t u, int32_t snr) {
    setunithp(u, 5);
    setunitsnr(u, snr);
    if (u > highestunit) highestunit = u;
    return u;
  }
};

TEST_F(Squads, WithNoUnitsTheFirstDrawIsTaken) {
  int32_t k = peekrandom(SQUADSPERKDM);
  EXPECT_EQ(getfreesquad(7), 7 * SQUADSPERKDM + k);
  seedrandom(321);
  random(5000);
  EXPECT_EQ(random(5000), peekrandom(5000)) << "exactly one draw";
}

TEST_F(Squads, KingdomOutsideTheTableUsesTheBattleRange) {
  for (int32_t k : {-1, 200, 201, 5000}) {
    int32_t s = getfreesquad(k);
    EXPECT_GE(s, 200 * SQUADSPERKDM) << k;
    EXPECT_LT(s, 201 * SQUADSPERKDM) << k;
  }
}

TEST_F(Squads, NeverHandsOutASquadInUse) {
  const int32_t base = 7 * SQUADSPERKDM;
  // Every squad of kingdom 7 carried by a living unit but 4321 and 17.
  int32_t u = 0;
  for (int32_t k = 0; k < SQUADSPERKDM; k++)
    if (k != 4321 && k != 17) alive(u++, base + k);
  setunithp(u, 0);
  setunitsnr(u, base + 4321);  // the dead hold no squad
  highestunit = u;
  clearcom(0);
  setcomunr(0, 3);
  com[0].snr[4] = base + 17;  // a leader whose soldiers all fell still leads it
  highestcom = 0;
  for (int i = 0; i < 5; i++) EXPECT_EQ(getfreesquad(7), base + 4321);
  EXPECT_EQ(getfreesquad(8) / SQUADSPERKDM, 8) << "other kingdoms are not touched";
}

TEST_F(Squads, AFreedLeaderNoLongerHoldsHisSquads) {
  const int32_t base = 7 * SQUADSPERKDM;
  for (int32_t k = 1; k < SQUADSPERKDM; k++) alive(k - 1, base + k);
  clearcom(2);
  com[2].snr[0] = base;  // a free record's leftovers
  highestcom = 2;
  EXPECT_EQ(getfreesquad(7), base);
}

TEST_F(Squads, AllInUseWarnsAfterTwoHundredDraws) {
  const int32_t base = 9 * SQUADSPERKDM;
  for (int32_t k = 0; k < SQUADSPERKDM; k++) alive(k, base + k);
  seedrandom(55);
  EXPECT_EQ(getfreesquad(9), -1);
  EXPECT_EQ(readlog(), "*** Warning: out of squads, player 9\n");
  int32_t after = random(5000);
  seedrandom(55);
  for (int i = 0; i < 200; i++) random(5000);
  EXPECT_EQ(random(5000), after);
}

TEST_F(Squads, QueriesSeeOnlyLivingMembers) {
  setunithp(0, 0);
  setunitsnr(0, 40);
  alive(3, 40);
  alive(5, 40);
  alive(6, 41);
  EXPECT_EQ(firstinsquad(40), 3);
  EXPECT_EQ(firstinsquad(42), -1);
  EXPECT_EQ(firstinsquad(-1), -1);
  unit[3].mc = 2;
  EXPECT_EQ(squadaddcnt(40, 3), 1);
  EXPECT_EQ(unit[3].mc, 5);
  EXPECT_EQ(unit[5].mc, 3);
  EXPECT_EQ(unit[0].mc, 0);
  squadorder(40, 7, 11, 12, 13);
  EXPECT_EQ(unit[5].order, 7);
  EXPECT_EQ(unit[5].a1, 11);
  EXPECT_EQ(unit[5].a2, 12);
  EXPECT_EQ(unit[5].a3, 13);
  EXPECT_EQ(unit[6].order, 0);
  EXPECT_EQ(unit[0].order, 0);
  setunithp(1, 4);  // squadless
  squadorder(-1, 9, 0, 0, 0);
  EXPECT_EQ(unit[1].order, 0);
}

}  // namespace
