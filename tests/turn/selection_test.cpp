// Selecting commanders and their army numbers.
#include <gtest/gtest.h>

#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "tests/turn/turnfixture.h"
#include "turn/orders.h"
#include "turn/selection.h"

namespace {

// Checks the selection of commanders, a global list whose last used index is selcomlast, -1 when
// empty, and its tie to army numbers, kept in each commander's follow field with 0 for none. SetUp
// puts the scout beside the god and the prophet in the capital and clears the three numbers, so
// each test starts without armies.
class Selection : public testing::Test {
 protected:
  void SetUp() override {
    maketurngame();
    putscout(FIXCAPA);
    for (int32_t c : {FIXGODA, FIXPROPHETA, FIXSCOUTA}) com[c].follow = 0;
  }
};

// The scout gets a number on being selected alone. Once the prophet shares it, selecting the scout
// brings both in, at entries 0 and 1.
TEST_F(Selection, SelectOnlyGivesAnArmyNumberThatLaterSelectsTheArmy) {
  EXPECT_EQ(selectonly(FIXSCOUTA), -1);
  EXPECT_EQ(selcomlast, 0);
  const int16_t army = com[FIXSCOUTA].follow;
  EXPECT_GE(army, 1);
  com[FIXPROPHETA].follow = army;
  selectonly(FIXSCOUTA);
  EXPECT_EQ(selcomlast, 1);
  EXPECT_EQ(selcomindex(FIXPROPHETA), 1);
  EXPECT_EQ(selarmynr(), army);
  EXPECT_EQ(selectcom(FIXPROPHETA), 1) << "already selected";
  deselectcom(FIXSCOUTA);
  EXPECT_EQ(firstselcom(), FIXPROPHETA);
  EXPECT_EQ(selectonly(-1), -1);
  EXPECT_EQ(selcomlast, -1);
}

TEST_F(Selection, AFrozenCommanderCannotBeSelected) {
  giveunitfx(SCOUTUNIT, FX_ORDERFROZEN, 1);
  selectcom(FIXSCOUTA);
  EXPECT_EQ(selcomlast, -1);
}

TEST_F(Selection, SelectSimilarGivesAllOneNewArmyNumber) {
  com[FIXGODA].follow = 7;
  com[FIXPROPHETA].follow = 8;
  selectsimilar(FIXSCOUTA, 0);
  EXPECT_EQ(selcomlast, 2);
  EXPECT_EQ(com[FIXGODA].follow, com[FIXSCOUTA].follow);
  EXPECT_EQ(com[FIXPROPHETA].follow, com[FIXSCOUTA].follow);
  EXPECT_NE(com[FIXGODA].follow, 7);
  selectsimilar(FIXSCOUTA, 1);
  EXPECT_EQ(selcomlast, 1) << "the prophet is of the scout's type, the god is not";
}

// Both hold 9 in different provinces, so the prophet keeps it and the scout drops to 0.
TEST_F(Selection, ArmiesSplitByProvinceKeepTheFirstHoldersNumber) {
  com[FIXPROPHETA].follow = 9;
  com[FIXSCOUTA].follow = 9;
  putscout(OWNLAND);
  dropfollows();
  EXPECT_EQ(com[FIXPROPHETA].follow, 9);
  EXPECT_EQ(com[FIXSCOUTA].follow, 0);
  com[FIXSCOUTA].follow = 4;
  putscout(-1);
  dropfollows();
  EXPECT_EQ(com[FIXSCOUTA].follow, 0) << "off the map";
}

TEST_F(Selection, QueriesOfTheView) {
  tokencolumns = 1;
  tokenrows = 2;
  EXPECT_EQ(comonpage(FIXGODA, 0), 1);
  EXPECT_EQ(comonpage(FIXSCOUTA, 0), 0) << "third on a page of two";
  // The second argument is the position the page starts from, so starting at 2 shows the third
  // commander.
  EXPECT_EQ(comonpage(FIXSCOUTA, 2), 1);
  tokencolumns = 5;
  tokenrows = 4;
  EXPECT_EQ(idlecom(FIXSCOUTA), 1);
  com[FIXSCOUTA].host_order = ORD_PATROL;
  EXPECT_EQ(idlecom(FIXSCOUTA), 0);
  // The mask demands bits 1 and 4 together and ignores other flags.
  EXPECT_EQ(comflags(FIXCAPA, FIXA) & 5, 5);
  EXPECT_EQ(comflags(FIXCAPA, FIXB), 0);
}

}  // namespace
