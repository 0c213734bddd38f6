// Units lost in the void and banished to the hells on the shipped test game:
// how many perish, who comes back where, and what the way back teaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/unitfx.h"
#include "gamedata/monsters.h"
#include "host/phases.h"
#include "host/planes.h"
#include "host/provbattle.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgames.h"

namespace {

uint32_t lostclock() { return 737373; }

enum { LOSTALLRET = 435, LOSTINFERNORET = 313 };

class LostTest : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    randomclock = lostclock;
  }
  void TearDown() override { randomclock = saved; }
  void fresh() {
    ASSERT_TRUE(maketestgame("economy"));
    beginhostbattles();
    clearallmsgs();
    seedrandom(23);
  }
  // n plain units of the kingdom on the plane, each with the hit points.
  std::vector<int32_t> lost(int32_t kdm, int32_t n, int32_t plane, int32_t hp, int32_t allret = 0) {
    popgang(unit[2].mnr, -1, n, kdm, 9);
    std::vector<int32_t> us;
    for (int32_t u = firstlandunit(9); u >= 0; u = nextlandunit(9, u))
      if (unit[u].owner == kdm && unit[u].cnr < 0) us.push_back(u);
    for (int32_t u : us) {
      setunitlnr(u, plane);
      setunithp(u, hp);
      if (allret) addunitfx(u, LOSTALLRET, allret, 0);
    }
    return us;
  }
  uint32_t (*saved)() = randomclock;
};

// Plain units perish 20 in 100 a month in the void and 50 in 100 in the
// hells (the hells' torment aside: they are sturdy here).
TEST_F(LostTest, PlainUnitsPerishByThePlane) {
  struct {
    int32_t plane;
    void (*phase)();
    int32_t lo, hi;  // dead of 200
  } cases[] = {{PLANE_VOID, host_lostintimeandspace, 25, 55},
               {PLANE_INFERNO, host_lostinhell, 80, 120},
               {PLANE_COCYTOS, host_lostinhell, 80, 120}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.plane);
    fresh();
    const std::vector<int32_t> us = lost(FIXA, 200, c.plane, 500);
    c.phase();
    int32_t dead = 0;
    for (int32_t u : us) dead += unit[u].hp <= 0;
    EXPECT_GE(dead, c.lo);
    EXPECT_LE(dead, c.hi);
    EXPECT_EQ(firstlandunit(0), -1);
  }
}

// A nation that holds no province keeps its lost units on the months that
// ask for one of its own; the others land anywhere on the map.
TEST_F(LostTest, ANationWithoutProvincesKeepsItsLostOnItsOwnDraws) {
  fresh();
  for (int32_t l = 1; l <= landcount; l++)
    if (land[l].owner == FIXB) land[l].owner = FIXC;
  const std::vector<int32_t> us = lost(FIXB, 60, PLANE_VOID, 500, 100);
  host_lostintimeandspace();
  int32_t stayed = 0, left = 0;
  for (int32_t u : us) {
    if (unit[u].hp <= 0) continue;
    // Those that left landed in a province of another and were routed there at once.
    (unit[u].lnr == PLANE_VOID ? stayed : left)++;
  }
  EXPECT_GE(stayed, 1);
  EXPECT_GE(left, stayed);
  EXPECT_NE(msgtexts(FIXB).find("leaderless"), std::string::npos);
}

// Commanders on their way back: a void returner of astral 5 keeps his mind,
// a weaker one may lose it; fire magic grows from Inferno only for a fire
// mage of 1..4. A case that waits for a chance goes on until it comes, with
// a new commander whenever the plane kills one.
TEST_F(LostTest, WhatTheWayBackDoesToCommanders) {
  struct {
    const char *what;
    int32_t plane, path, level;
    bool feeble, grows;
  } cases[] = {
      {"void, astral 5", PLANE_VOID, 4, 5, false, false},
      {"void, astral 0", PLANE_VOID, 4, 0, true, true},
      {"inferno, fire 0", PLANE_INFERNO, 0, 0, false, false},
      {"inferno, fire 4", PLANE_INFERNO, 0, 4, false, true},
      {"inferno, fire 5", PLANE_INFERNO, 0, 5, false, false},
  };
  std::vector<monrow> keep(mondata, mondata + MONROWS);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    dbglevel = 0;  // the many short fights would fill the log
    for (int32_t l = 1; l <= landcount; l++) land[l].owner = FIXA;  // no fight on the way home
    const int32_t type = unit[1].mnr;
    // Sturdy enough for the torment; the monsters of the planes are frail
    // and unarmed, so that the fights are short.
    for (int32_t m = 0; m < MONROWS; m++) {
      mondata[m].hp = 1;
      mondata[m].weapons[0] = 0;
    }
    mondata[type] = keep[type];
    mondata[type].hp = 300;
    const bool waits = c.feeble || c.grows;
    int32_t feeble = 0, grown = 0, returned = 0, k = -1;
    for (int32_t i = 0; i < (waits ? 60 : 5) && !(waits && (feeble > 0) == c.feeble && (grown > 0) == c.grows); i++) {
      if (k < 0 || com[k].unr < 0 || unit[com[k].unr].hp <= 0) {
        k = popgang(unit[2].mnr, type, 0, FIXA, FIXCAPA);
        addunitfx(com[k].unr, LOSTALLRET, 100, 0);
      }
      const int32_t u = com[k].unr;
      com[k].paths[c.path] = static_cast<uint8_t>(c.level);
      unit[u].aff = 0;
      setunitlnr(u, c.plane);
      setunithp(u, 300);
      c.plane == PLANE_VOID ? host_lostintimeandspace() : host_lostinhell();
      returned += unit[u].lnr >= 1;
      feeble += (unit[u].aff & AFF_FEEBLEMINDED) != 0;
      grown += com[k].paths[c.path] > c.level;
      EXPECT_EQ(firstlandunit(0), -1);
    }
    std::copy(keep.begin(), keep.end(), mondata);
    EXPECT_GE(returned, 1);
    EXPECT_EQ(feeble > 0, c.feeble);
    EXPECT_EQ(grown > 0, c.grows);
    EXPECT_NE(msgtexts(FIXA).find("returned"), std::string::npos);
  }
}

}  // namespace
