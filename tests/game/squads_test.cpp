// Free squad numbers and the squad queries.
#include <gtest/gtest.h>

#include <vector>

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

// A tally of the leaders answers as the walk of every commander does, draw
// for draw, while the slots that change are told to it: a squad taken by a
// leader is not handed out again, one he gives up is, a leader without a
// body leads nothing, and another kingdom's ask walks as before.
TEST_F(Squads, AnOpenTallyHandsOutWhatTheWalkWould) {
  const int32_t base = 7 * SQUADSPERKDM;
  auto run = [&](bool tallied) {
    emptytables();
    seedrandom(99);
    int32_t u = 0;
    for (int32_t k = 0; k < SQUADSPERKDM; k++)
      if (k % 1000 != 10) alive(u++, base + k);
    highestunit = u;
    clearcom(0);
    clearcom(1);
    setcomunr(0, 0);
    com[0].snr[0] = base + 10;  // led while his soldiers are all dead
    com[1].snr[0] = base + 1010;  // no body: leads nothing
    highestcom = 1;
    if (tallied) opensquadtally(7);
    // Each ask of kingdom 7 from the same draws: only the leaders differ.
    std::vector<int32_t> got;
    got.push_back(getfreesquad(7));
    com[0].snr[1] = got.back();
    noteledsquad(-1, got.back());
    seedrandom(99);
    got.push_back(getfreesquad(7));
    got.push_back(getfreesquad(8));
    noteledsquad(com[0].snr[1], -1);
    com[0].snr[1] = -1;
    seedrandom(99);
    got.push_back(getfreesquad(7));
    closesquadtally();
    got.push_back(random(5000));
    return got;
  };
  const std::vector<int32_t> walked = run(false), tallied = run(true);
  EXPECT_EQ(tallied, walked);
  ASSERT_EQ(walked.size(), 5u);
  for (int32_t i : {0, 1, 3}) {
    EXPECT_EQ(walked[i] % 1000, 10) << i;
    EXPECT_NE(walked[i], base + 10) << i;
  }
  EXPECT_NE(walked[1], walked[0]) << "taken by a leader";
  EXPECT_EQ(walked[3], walked[0]) << "given up again";
  EXPECT_EQ(walked[2] / SQUADSPERKDM, 8);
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
