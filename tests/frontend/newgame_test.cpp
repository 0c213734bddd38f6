// The rules of new game creation that a batch run cannot steer: the design
// points of computer gods and the sleep of a disciple's god, on the fixture game.
#include <gtest/gtest.h>

#include "frontend/newgame.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "tests/support/game/fixturegame.h"

namespace {

TEST(NewGameRules, ComputerGodsGetExtraPointsFromLevelThree) {
  struct {
    int32_t level, points;
  } cases[] = {{1, 0}, {2, 0}, {3, 50}, {4, 100}, {6, 200}};
  for (const auto &c : cases) EXPECT_EQ(aigodpoints(c.level), c.points) << "level " << c.level;
}

TEST(NewGameRules, DiscipleOfAnImprisonedLeaderSleepsOffTheMap) {
  struct {
    uint32_t leader;       // the team leader's god state
    uint32_t disciple;     // what the disciple's becomes
    bool offmap;
  } cases[] = {{GOD_AWAKE, GOD_AWAKE, false}, {GOD_DORMANT, GOD_AWAKE, false}, {GOD_IMPRISONED, GOD_DORMANT, true}};
  for (const auto &c : cases) {
    makefixturegame();
    const int32_t godb = com[FIXGODB].unr;
    const int32_t where = unit[godb].lnr, hp = unit[godb].hp;
    kingdom[FIXB].god = FIXGODB;
    orvanes[FIXA].godstate = c.leader;
    orvanes[FIXB].godstate = GOD_AWAKE;
    const uint32_t statea = orvanes[FIXA].godstate;
    imprisondisciples();
    EXPECT_EQ(orvanes[FIXB].godstate, c.disciple) << "leader state " << c.leader;
    EXPECT_EQ(orvanes[FIXA].godstate, statea) << "the leader himself is no disciple";
    EXPECT_EQ(unit[godb].lnr, c.offmap ? -7 : where);
    EXPECT_EQ(unit[godb].hp, c.offmap ? 0 : hp);
  }
}

}  // namespace
