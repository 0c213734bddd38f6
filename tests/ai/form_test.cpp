// The computer players' squads and their battle set-up.
#include <gtest/gtest.h>

#include "ai/form.h"
#include "foundation/random.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/squadunits.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace form_test_file {

namespace {

enum { T_LEADER = 6990, T_BIRD = 6991, T_FOOT = 6992, K = 6 };

class AiForm : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(4);
    maketype(T_LEADER, "Test Leader", 10);
    maketype(T_BIRD, "Test Bird", 10);
    maketype(T_FOOT, "Test Foot", 10);
    mondata[T_BIRD].flags = MF_FLYING;
    mondata[T_FOOT].ap = 12;
    mondata[T_BIRD].ap = 12;
  }
};

TEST_F(AiForm, GetComSquadFillsAnEmptySlotAndRefusesBadOnes) {
  int32_t c = placecom(T_LEADER, K, 1);
  for (int32_t s = 0; s < COMSQUADS; s++) com[c].snr[s] = -1;
  EXPECT_EQ(getcomsquad(-1, 0), -1);
  EXPECT_EQ(getcomsquad(c, -1), -1);
  EXPECT_EQ(getcomsquad(c, 5), -1);
  int32_t s0 = getcomsquad(c, 0);
  EXPECT_GE(s0, 0);
  EXPECT_EQ(com[c].snr[0], s0);
  EXPECT_EQ(getcomsquad(c, 0), s0) << "kept once stored";
}

TEST_F(AiForm, FlyingSquadsGoFarBackWithTheirOwnOrder) {
  int32_t c = placecom(T_LEADER, K, 1);
  for (int32_t s = 0; s < COMSQUADS; s++) com[c].snr[s] = -1;
  int32_t birds = getcomsquad(c, 0);
  int32_t foot = getcomsquad(c, 1);
  setunitsnr(placeunit(T_BIRD, K, 1), birds);
  setunitsnr(placeunit(T_FOOT, K, 1), foot);
  for (uint32_t seed : {1u, 2u, 3u}) {
    seedrandom(seed);
    aisetbatorders(c);
    EXPECT_EQ(com[c].sxpos[0], -8) << seed;
    EXPECT_EQ(com[c].sord[0], 6) << seed;
    EXPECT_EQ(com[c].starg[0], 9) << seed;
    EXPECT_GE(com[c].sxpos[1], -2) << seed;
    EXPECT_LE(com[c].sxpos[1], 2) << seed;
    EXPECT_EQ(com[c].sord[1], 0) << seed;
    EXPECT_EQ(com[c].cxpos, com[c].sxpos[0] - 1) << "behind his first squad";
    EXPECT_EQ(com[c].cypos, com[c].sypos[0]);
  }
}

}  // namespace

}  // namespace form_test_file
