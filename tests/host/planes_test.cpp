// The scratch province as a plane or a copy, commanders moved with or
// without their guards, and the flight of units broken in battle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/random.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/squadunits.h"
#include "host/planes.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgames.h"

namespace {

class Planes : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    ASSERT_TRUE(maketestgame("economy"));
    followbonus = 0;
  }
  int32_t troop() const { return unit[2].mnr; }
  int32_t leader() const { return unit[1].mnr; }
};

TEST_F(Planes, APlaneLeavesNothingOfTheCopyBeforeIt) {
  // A copy of the besieged province: its owner holds the copy's "fort", which has none.
  setspecialland(FIXBESIEGED);
  EXPECT_STREQ(land[0].name, "Greystone (special)");
  EXPECT_EQ(land[0].owner, FIXC);
  EXPECT_EQ(land[0].fortowner, FIXC);
  EXPECT_EQ(land[0].fort, 0);
  EXPECT_EQ(memcmp(land[0].scales, land[FIXBESIEGED].scales, sizeof land[0].scales), 0);
  popgang(troop(), leader(), 3, FIXA, 0);
  land[0].fort = 2;
  struct {
    int32_t code;
    const char *name;
    uint32_t terrain;
    int8_t scales[NSCALES];
  } planes[] = {
      {PLANE_INFERNO, "Inferno", TER_WASTE, {3, 0, -3, 3, 0, 0}},
      {PLANE_VOID, "The Void", 0, {0, 0, 0, 0, 0, -3}},
      {PLANE_COCYTOS, "Cocytos", TER_WASTE, {3, 0, 3, 3, 0, 0}},
      {PLANE_ARENA, "The Arena", TER_FOREST, {0, 0, 1, -3, 0, 0}},
  };
  for (const auto &p : planes) {
    SCOPED_TRACE(p.name);
    setspecialland(p.code);
    EXPECT_STREQ(land[0].name, p.name);
    EXPECT_EQ(landgeo[0].terrain, p.terrain);
    EXPECT_EQ(memcmp(land[0].scales, p.scales, sizeof p.scales), 0);
    EXPECT_EQ(land[0].owner, 1);
    EXPECT_EQ(land[0].fortowner, 1);
    EXPECT_EQ(land[0].fort, 0);
    EXPECT_EQ(land[0].orvowner, -1);
    EXPECT_EQ(firstlandunit(0), -1) << "the fighters of the last use are gone";
    popgang(troop(), leader(), 2, FIXA, 0);
  }
}

// Mode 0 moves the commander alone, mode 1 at most five of his guards
// (without guard items), mode 2 every squad; each guard counted follows
// unless a draw keeps it, so a bonus of 50 keeps every guard behind. Each
// call resets the bonus.
TEST_F(Planes, MoveToLandTakesTheSquadsItsModeNames) {
  struct {
    const char *what;
    int32_t mode, bonus, minguards, maxguards;
    bool othersfollow;
  } cases[] = {
      {"alone", 0, 0, 0, 0, false},
      {"with guards, about half of those counted", 1, 0, 1, 4, false},
      {"with guards, a bonus of 50", 1, 50, 0, 0, false},
      {"with guards, a bonus of -50", 1, -50, 5, 5, false},
      {"with everybody", 2, -50, 20, 20, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t k = popgang(troop(), leader(), 20, FIXA, FIXCAPA);
    const int32_t guards = com[k].snr[0];
    com[k].sord[0] = 4;
    const int32_t others = addsquad(troop(), 3);
    ASSERT_GE(others, 0);
    followbonus = c.bonus;
    seedrandom(5);  // the same draws in every build
    movetoland(k, FIXCAPA, 6, c.mode);
    EXPECT_EQ(followbonus, 0);
    EXPECT_EQ(unit[com[k].unr].lnr, 6);
    int32_t followed = 0;
    for (int32_t u = firstsquadunit(guards); u >= 0; u = nextsquadunit(guards, u)) followed += unit[u].lnr == 6;
    EXPECT_GE(followed, c.minguards);
    EXPECT_LE(followed, c.maxguards);
    for (int32_t u = firstsquadunit(others); u >= 0; u = nextsquadunit(others, u))
      EXPECT_EQ(unit[u].lnr, c.othersfollow ? 6 : FIXCAPA);
    for (int32_t u = firstlandunit(6); u >= 0; u = nextlandunit(6, u)) setunitlnr(u, FIXCAPA);
  }
}

// Broken units of a battle flee to an allied neighbour, go back into a fort
// their side holds, or die when neither is there.
TEST_F(Planes, BrokenUnitsFleeIntoTheirFortOrDie) {
  // Province 7, the besieged fort, with no allied neighbour: 2, 6, 8 and 12
  // all held by C.
  for (int32_t p : {2, 6, 8, 12}) land[p].owner = land[p].fortowner = FIXC;
  struct {
    const char *what;
    int32_t owner, fortowner, fort, kdm;
    int32_t where;  // -1 dead
  } cases[] = {
      {"A holds the fort", FIXC, FIXA, 1, FIXA, FIXBESIEGED},
      {"A holds neither fort nor neighbour", FIXC, FIXC, 1, FIXA, -1},
      {"C, with its neighbours around", FIXA, FIXA, 0, FIXC, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    landrec &l = land[FIXBESIEGED];
    l.owner = static_cast<int16_t>(c.owner);
    l.fortowner = static_cast<int16_t>(c.fortowner);
    l.fort = static_cast<uint8_t>(c.fort);
    const int32_t k = popgang(troop(), leader(), 0, c.kdm, FIXBESIEGED);
    const int32_t u = com[k].unr;
    com[k].host_order = 1;
    unit[u].a1 = FIXBESIEGED;
    unit[u].order = 10;
    setunitlnr(u, -10);
    fleeunits();
    if (c.where < 0) {
      EXPECT_LE(unit[u].hp, 0);
    } else {
      EXPECT_GT(unit[u].hp, 0);
      const int32_t l = unit[u].lnr;
      EXPECT_TRUE(c.where > 0 ? l == c.where : l == 2 || l == 6 || l == 8 || l == 12) << l;
      EXPECT_EQ(unit[u].order, 0);
      EXPECT_EQ(unit[u].a1, 0);
    }
    EXPECT_EQ(com[k].host_order, 0);
  }
  bool told = false;
  for (int32_t m = 0; m <= highestmsg; m++)
    told = told || (msg[m].kind != MSG_FREE && strstr(msg[m].text, "died when retreating into enemy territory."));
  EXPECT_TRUE(told);
}

TEST_F(Planes, WhereAUnitMayFlee) {
  const int32_t u = 2;  // A's soldier in A's capital
  land[FIXSEA].owner = FIXA;
  struct {
    int32_t unr, from, to, ok;
  } cases[] = {
      {-1, FIXCAPA, 2, 0}, {u, FIXCAPA, 0, 0},      {u, FIXCAPA, 2, 1},      {u, 0, 2, 1},
      {u, FIXCAPA, 6, 1},  {u, FIXCAPA, 11, 0},     {u, 19, FIXSEA, 0},      {u, FIXCAPA, -3, 0},
  };
  for (const auto &c : cases) EXPECT_EQ(canfleeto(c.unr, c.from, c.to), c.ok) << c.unr << " " << c.from << " " << c.to;
}

}  // namespace
