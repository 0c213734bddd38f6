// The province lists through a hosting: the host's own moves and deaths keep
// them current, and a unit moved behind their back is found by the check
// after the phase that moved it.
#include <gtest/gtest.h>

#include <vector>

#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "host/battlesupport.h"
#include "host/phases.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace landlists_test_file {

namespace {

const char *const GAME = "listed";

std::vector<int32_t> walked(int32_t lnr) {
  std::vector<int32_t> v;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) v.push_back(u);
  return v;
}

class HostLandLists : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
    highestmon = FIXMONSTERTYPE;
  }
};

TEST_F(HostLandLists, ReturningAndLostImmortalsStayListed) {
  land[FIXCAPA].orvowner = FIXA;
  land[FIXCAPA].orvane = 3;
  setunitlnr(3, LNR_RETURNINGMAGE);
  setunitlnr(com[FIXSCOUTA].unr, LNR_DEADIMMORTAL);
  land[FIXCAPB].fortowner = FIXC;  // B cannot take its own back
  setunitlnr(11, LNR_RETURNINGMAGE);
  setunitlnr(com[FIXGODB].unr, LNR_DEADIMMORTAL);
  returnimmortals();
  checklandlists();
  EXPECT_EQ(walked(FIXCAPA), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 8}));
  EXPECT_EQ(walked(FIXCAPB), (std::vector<int32_t>{10, 12, 13, 14}));
  EXPECT_EQ(unit[9].hp, 0) << "B's god stays dead";
}

TEST_F(HostLandLists, AUnitMovedBehindTheirBackStopsTheFirstPhase) {
  writefixturegame(GAME);
  unit[FIXCINAPROV].lnr = FIXCAPA;
  EXPECT_EXIT(runhostphases(GAME, FIXTURETURN), testing::ExitedWithCode(1),
              "checkgame: unit 22 \\(hp 10, lnr 1\\) is listed in 2, not 1");
}

}  // namespace

}  // namespace landlists_test_file
