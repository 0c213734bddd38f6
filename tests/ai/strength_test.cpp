/*
 * Checks the strength estimates for units, commanders with their squads, provinces and unit types.
 * SetUp runs before each test and fills the global tables with three nearly equal types; a test
 * then places units, changes a number in mondata, land or com and compares estimates. Many
 * expectations build on an earlier unitstr result, so they pin how the parts add up rather than
 * the basic formula.
 */
#include <gtest/gtest.h>
#include "ai/strength.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/unitstr.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"
#include "game/squadunits.h"

namespace {

enum { T_SOLDIER = 6980, T_UNIQUE = 6981, T_TOWER = 6982, OWNER = 5 };

class Strength : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(4);
    for (int32_t t : {T_SOLDIER, T_UNIQUE, T_TOWER}) {
      maketype(t, "Test Soldier", 10);
      mondata[t].att = 10;
      mondata[t].def = 10;
      mondata[t].ap = 12;
    }
    addtypefx(T_UNIQUE, 275, 1);
    mondata[T_TOWER].flags = MF_IMMOBILE;
  }
};

}  // namespace

TEST_F(Strength, WeakUnitIsFive) {
  int32_t u = placeunit(T_SOLDIER, OWNER, 1, 1);
  mondata[T_SOLDIER].att = 0;
  mondata[T_SOLDIER].def = 0;
  EXPECT_EQ(unitstr(u), 5);
  EXPECT_EQ(unitstr(-1), 0);
}

TEST_F(Strength, ProtectionTwentyFiveDoublesTheWholeSum) {
  int32_t u = placeunit(T_SOLDIER, OWNER, 1, 10);
  mondata[T_SOLDIER].prot = 24;
  int32_t s24 = unitstr(u);
  mondata[T_SOLDIER].prot = 25;
  // unitstr reads the type's row when called, so the same unit is valued anew. The extra point
  // adds 1 before the doubling: a sum of 60 at protection 24 becomes 2 * 61 = 122 at 25.
  EXPECT_EQ(unitstr(u), 2 * (s24 + 1));
  mondata[T_SOLDIER].prot = 17;
  int32_t s17 = unitstr(u);
  mondata[T_SOLDIER].prot = 18;
  EXPECT_EQ(unitstr(u), s17 + 1 + 10);  // the hit points once more
}

TEST_F(Strength, DefenceValues) {
  // Points up to 25 are worth 20 each and those beyond it 40: 30 gives 25 * 20 + 5 * 40 = 700.
  const int32_t cases[][2] = {{0, 0}, {10, 200}, {24, 480}, {25, 500}, {30, 700}};
  for (auto &c : cases) {
    land[1].defence2 = (int8_t)c[0];
    land[1].defence = 99;  // raised during the turn: does not count
    EXPECT_EQ(pdstr(1), c[1]) << c[0];
    EXPECT_EQ(landstr(1), c[1]);
  }
  EXPECT_EQ(pdstr(-1), 0);
  EXPECT_EQ(landstr(5), 0);
  EXPECT_EQ(landdefstr(-1), 0);
}

TEST_F(Strength, CommanderAndHisSquadsInHisProvince) {
  int32_t c = placecom(T_SOLDIER, OWNER, 1);
  setunithp(com[c].unr, 10);
  int32_t own = unitstr(com[c].unr);
  EXPECT_EQ(comstr(c), own);
  com[c].snr[2] = 25001;
  int32_t a = placeunit(T_SOLDIER, OWNER, 1, 10);
  int32_t away = placeunit(T_SOLDIER, OWNER, 2, 10);
  int32_t dead = placeunit(T_SOLDIER, OWNER, 1, 0);
  // All three share the squad number, so only province and hit points can keep the last two out.
  for (int32_t u : {a, away, dead}) setunitsnr(u, 25001);
  EXPECT_EQ(comstr(c), own + unitstr(a));
  EXPECT_EQ(comstr(-1), 0);
}

TEST_F(Strength, ProvinceSumsCountTheOwnersStayers) {
  land[1].owner = OWNER;
  land[1].defence2 = 10;
  int32_t mobile = placeunit(T_SOLDIER, OWNER, 1, 10);
  placeunit(T_SOLDIER, 7, 1, 10);  // a visitor
  EXPECT_EQ(landstr(1), 200 + unitstr(mobile));
  // The soldier can march off, so he counts in landstr but not here.
  EXPECT_EQ(landdefstr(1), 200);
  int32_t tower = placeunit(T_TOWER, OWNER, 1, 10);
  EXPECT_EQ(landdefstr(1), 200 + unitstr(tower));
  land[2].owner = 0;  // independents: everyone stays
  int32_t ind = placeunit(T_SOLDIER, 0, 2, 10);
  EXPECT_EQ(landdefstr(2), unitstr(ind));
}

TEST_F(Strength, MonstrMeasuresAFreshUnit) {
  int32_t s = monstr(T_SOLDIER);
  EXPECT_GE(s, 5);
  EXPECT_LE(unit[highestunit].hp, 0);  // measured and removed
  for (int32_t i = 0; i < MAXUNITS; i++) setunithp(i, 1);
  // With every slot alive and the highest index at the table's end, monstr finds no room for its
  // sample and falls back to 10.
  highestunit = MAXUNITS - 1;
  EXPECT_EQ(monstr(T_SOLDIER), 10);  // no slot left
}

TEST_F(Strength, MonstrOfAUniqueTypeLeavesTheRealOneAlone) {
  int32_t real = placeunit(T_UNIQUE, 7, 2, 10);
  int32_t s = monstr(T_UNIQUE);
  EXPECT_GE(s, 5);
  EXPECT_EQ(unit[real].hp, 10);
  EXPECT_EQ(unit[real].owner, 7);
  EXPECT_EQ(unit[real].lnr, 2);
  // No dead sample of the type is left to come back in its place.
  int32_t samples = 0;
  for (int32_t u = 0; u <= highestunit; u++) samples += u != real && unit[u].mnr == T_UNIQUE;
  EXPECT_EQ(samples, 0);
  EXPECT_EQ(newunit(T_UNIQUE, 8, 0), real);
}
