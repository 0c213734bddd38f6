// Whether an army can reach a province: by land, across frozen seas, by boat.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/fxcodes.h"
#include "tests/turn/turnfixture.h"
#include "turn/movecheck.h"

namespace {

// The dialog hook is a global, so it is cleared before and after each test; otherwise an installed
// hook would go on answering in the next one.
class Movement : public testing::Test {
 protected:
  void SetUp() override {
    maketurngame();
    mapmove_dialog = nullptr;
    for (int32_t u : {SCOUTUNIT, 28, 29, 30, 31}) giveunitfx(u, AB_MAPSPEED, 2);
  }
  void TearDown() override { mapmove_dialog = nullptr; }
};

TEST_F(Movement, BoatsCrossAsManySeasAsTheSailingDistance) {
  gameinfo.saildist = 0;
  EXPECT_EQ(boatmove(FIXA, 15, 19), 0) << "the sea lies between";
  // A direct neighbour is reached even with a sailing distance of 0, while 15 to 19 needs at least
  // 1.
  EXPECT_EQ(boatpath(15, 0, 14), 1) << "a direct neighbour";
  gameinfo.saildist = 1;
  EXPECT_EQ(boatmove(FIXA, 15, 19), 1);
  EXPECT_EQ(boatmove(FIXA, 15, 15), 0);
  EXPECT_EQ(boatmove(FIXA, 15, 1), 0) << "not coastal";
}

TEST_F(Movement, AWideSeaIsSearchedOnce) {
  // All but the two corners of the top row become sea.
  for (int32_t l = 2; l <= FIXTUREPROVS; l++)
    if (l != 5) landgeo[l].terrain = TER_SEA;
  // With so large a distance over so many seas, a search that walked every route anew would not
  // finish in time. The one second at the end covers both the search that succeeds and the one
  // that fails.
  gameinfo.saildist = 100;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(boatmove(FIXA, 1, 5), 1);
  landgeo[3].terrain = TER_FARM;  // the sea at 4 is cut off from the rest
  landgeo[9].terrain = TER_FARM;
  landgeo[10].terrain = TER_FARM;
  EXPECT_EQ(boatmove(FIXA, 1, 5), 0);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(s, 1.0);
}

TEST_F(Movement, FrozenSeasStopMovesBetweenLandAndSea) {
  putscout(15);
  // The result before the freeze is kept and compared later, so the test does not depend on which
  // nonzero code a land move gives.
  const int32_t landmove = mapmove(FIXSCOUTA, 14, 0);
  ench[0].kind = 28;
  ench[0].elnr = -1;
  ench[0].eowner = FIXC;
  highestench = 0;
  EXPECT_EQ(mapmove(FIXSCOUTA, FIXSEA, 0), 0);
  EXPECT_NE(turnlog().find("sea is frozen\n"), std::string::npos);
  EXPECT_EQ(mapmove(FIXSCOUTA, 14, 0), landmove) << "land to land is not hindered";
  EXPECT_EQ(mapmove(FIXSCOUTA, 0, 0), 0);
}

// -1 means the dialog was never called, which the later check for 0 would catch.
int32_t askedremove = -1;
int32_t stayput(const char *, int32_t canremove) {
  askedremove = canremove;
  return 1;
}

TEST_F(Movement, ANamedMercenaryMayOnlyStayPut) {
  for (int32_t u = 28; u <= 31; u++) setunitlnr(u, 1);
  // Only unit 29 is made unable to march. Unit 30 is the control and must still have its commander
  // after the move that leaves 29 behind.
  giveunitfx(29, AB_MAPSPEED, -50);
  mapmove_dialog = stayput;
  EXPECT_EQ(mapmove(FIXMERCLEADER, 2, 1), 0);
  EXPECT_EQ(askedremove, 0) << "only stay put is offered";
  EXPECT_NE(unit[29].snr, -1);
  mapmove(FIXMERCLEADER, 2, 0);
  EXPECT_EQ(unit[29].snr, -1) << "without dialogs the unable unit is left behind";
  EXPECT_EQ(unit[30].snr, 77);
}

TEST_F(Movement, NearestLand) {
  EXPECT_EQ(nearestland(55, 48), 1);
  EXPECT_EQ(nearestland(260, 340), 18);
  EXPECT_EQ(nearestland(-1, 5), -1);
}

}  // namespace
