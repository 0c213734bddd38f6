// Battlefield fire: how hot cells burn, how fires go out and spread, and
// who catches fire from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/grid.h"
#include "battleview/battlefx.h"
#include "battleview/burning.h"
#include "battleview/massobjects.h"
#include "foundation/random.h"
#include "game/records_unit.h"
#include "game/rules_predicates.h"
#include "tests/battleview/bvfixture.h"
#include "tests/support/game/fixturegame.h"

namespace {

constexpr uint64_t AFF_BURNING = 0x200;
enum { BOX_GRASS = 1, BOX_TREE = 2 };

class Burning : public testing::Test {
 protected:
  void SetUp() override {
    bvtest::fixturefield();
    massbox[BOX_GRASS].burnclass = 1;
    massbox[BOX_TREE].burnclass = 2;
    lastmassbox = 2;
    rightplayer = FIXA;
    leftplayer = FIXC;
    weatherrain = 0;
    lastburn = -1;
    seedrandom(31);
  }
  void TearDown() override { weatherrain = 0; }
  // Unit u of the owner alone on square (x, y).
  void stand(int32_t u, int32_t owner, int32_t x, int32_t y) {
    unit[u].owner = (int16_t)owner;
    unit[u].x = x, unit[u].y = y;
    unit[u].aff = 0;
    bgsq[x][y].u[0] = u;
  }
};

}  // namespace

TEST_F(Burning, HeatComesFromFlagsThenObjects) {
  mbat(1, 1) = BOX_GRASS;
  mbat(2, 1) = BOX_TREE;
  bgflagat(3, 1) = BGF_FIREWALL;
  bgflagat(4, 1) = BGF_BURNING;
  bgflagat(5, 1) = BGF_SMOULDER;
  mbat(5, 1) = BOX_TREE;
  struct heatcase {
    int32_t x, y, heat, fireflag;
  } cases[] = {{0, 1, 0, 0}, {1, 1, 1, 0}, {2, 1, 2, 0}, {3, 1, 3, 1},
               {4, 1, 3, 1}, {5, 1, 1, 1}, {64, 1, 0, 0}, {-1, 1, 0, 0}};
  for (const heatcase &c : cases) {
    EXPECT_EQ(cellheat(c.x, c.y), c.heat) << c.x;
    EXPECT_EQ(isfireflag(c.x, c.y), c.fireflag) << c.x;
  }
  // A cell without heat does not burn.
  BurnSquare(0, 1);
  BurnSquare(64, 1);
  EXPECT_EQ(lastburn, -1);
  BurnSquare(2, 1);
  BurnSquare(2, 1);
  EXPECT_EQ(lastburn, 1);
  EXPECT_EQ(burnchecksum(), 2u * 100u * (2 + 20 + 3));
}

TEST_F(Burning, GrassAndTreesBurnDownAtTheirPace) {
  struct pacecase {
    int32_t box, rain, lo, hi;  // in 1000 rounds, the fires that drop a step
    int32_t objectstays;
  } cases[] = {{BOX_GRASS, 0, 430, 570, 0}, {BOX_GRASS, 1, 1000, 1000, 0}, {BOX_TREE, 0, 70, 130, 1},
               {BOX_TREE, 1, 160, 240, 1}};
  for (const pacecase &c : cases) {
    weatherrain = (uint16_t)c.rain;
    int32_t dropped = 0;
    for (int32_t i = 0; i < 1000; i++) {
      mbat(6, 6) = (uint16_t)c.box;
      bgflagat(6, 6) = 0;
      lastburn = -1;
      BurnSquare(6, 6);
      burnturn();
      if (lastburn < 0 || burnlist[0].heat < c.box) dropped++;
    }
    EXPECT_GE(dropped, c.lo) << c.box << " rain " << c.rain;
    EXPECT_LE(dropped, c.hi) << c.box << " rain " << c.rain;
    // Burnt out, the cell is scorched; grass is gone, a tree stands.
    lastburn = -1;
    mbat(6, 6) = (uint16_t)c.box;
    BurnSquare(6, 6);
    for (int32_t r = 0; r < 500 && lastburn >= 0; r++) burnturn();
    EXPECT_EQ(lastburn, -1);
    EXPECT_TRUE(bgflagat(6, 6) & BGF_SCORCHED);
    EXPECT_EQ(mbat(6, 6), c.objectstays ? c.box : 0);
  }
}

TEST_F(Burning, PermanentFiresNeverCool) {
  bgflagat(5, 3) = BGF_SMOULDER;
  bgflagat(1, 4) = BGF_FIREWALL;
  initburn();
  ASSERT_EQ(lastburn, 1);
  // Rows outer, columns inner.
  EXPECT_EQ(burnlist[0].y, 3);
  EXPECT_EQ(burnlist[1].y, 4);
  for (int32_t r = 0; r < 50; r++) burnturn();
  EXPECT_EQ(burnlist[0].heat, 1);
  EXPECT_EQ(burnlist[1].heat, 3);
}

TEST_F(Burning, TheFieldsFiresAreSetBurningRowByRow) {
  // Fires in one column's word of four cells, in several columns and rows,
  // on the field's last row and column; flags past the field do not burn.
  const std::vector<std::pair<int32_t, int32_t>> fires = {
      {7, 0}, {2, 0}, {3, 5}, {3, 6}, {3, 7}, {3, 4}, {9, 5}, {hfw - 1, hfh - 1}, {0, hfh - 1}, {hfw - 1, 2}};
  for (size_t i = 0; i < fires.size(); i++)
    bgflagat(fires[i].first, fires[i].second) = i % 2 ? BGF_SMOULDER : BGF_FIREWALL;
  if (hfw < HFMAX) bgflagat(hfw, 3) = BGF_BURNING;
  if (hfh < HFMAX) bgflagat(4, hfh) = BGF_BURNING;
  std::vector<std::pair<int32_t, int32_t>> rows;  // y, x
  for (const auto &[x, y] : fires) rows.emplace_back(y, x);
  std::sort(rows.begin(), rows.end());
  initburn();
  ASSERT_EQ(lastburn + 1, static_cast<int32_t>(fires.size()));
  for (size_t i = 0; i < rows.size(); i++) {
    EXPECT_EQ(burnlist[i].y, rows[i].first) << i;
    EXPECT_EQ(burnlist[i].x, rows[i].second) << i;
    EXPECT_EQ(burnlist[i].heat, bgflagat(rows[i].second, rows[i].first) == BGF_SMOULDER ? 1 : 3) << i;
  }
}

TEST_F(Burning, FireSpreadsOnlyInRain) {
  mbat(6, 6) = BOX_TREE;
  for (int32_t x = 5; x <= 7; x++)
    for (int32_t y = 5; y <= 7; y++) mbat(x, y) = BOX_TREE;
  BurnSquare(6, 6);
  randstate before = nowrand();
  spreadfire();
  EXPECT_EQ(drawssince(before), 0);
  EXPECT_EQ(lastburn, 0);
  weatherrain = 1;
  for (int32_t r = 0; r < 10; r++) spreadfire();
  EXPECT_GT(lastburn, 0);
  for (int32_t i = 0; i <= lastburn; i++) {
    EXPECT_LE(abs(burnlist[i].x - 6), 10);
    EXPECT_GE(burnlist[i].heat, 1);
  }
}

TEST_F(Burning, TheDefenderStandsSafeOnHisFireWall) {
  for (int32_t x : {3, 4}) bgflagat(x, 2) = BGF_FIREWALL;
  stand(2, FIXA, 3, 2);
  stand(3, FIXC, 4, 2);
  initburn();
  for (int32_t r = 0; r < 20; r++) burnunits();
  EXPECT_FALSE(unit[2].aff & AFF_BURNING);
  EXPECT_TRUE(unit[3].aff & AFF_BURNING);
  // Stepping onto it is the same.
  unit[3].aff = 0;
  catchfire(3);
  catchfire(2);
  EXPECT_TRUE(unit[3].aff & AFF_BURNING);
  EXPECT_FALSE(unit[2].aff & AFF_BURNING);
}

TEST_F(Burning, EveryRecordOnACellIsAChance) {
  struct chancecase {
    int32_t records, lo, hi;  // of 1000 rounds, those that set the unit alight
  } cases[] = {{1, 150, 250}, {2, 300, 420}};
  for (const chancecase &c : cases) {
    lastburn = -1;
    mbat(4, 4) = BOX_GRASS;
    for (int32_t i = 0; i < c.records; i++) BurnSquare(4, 4);
    int32_t burnt = 0;
    for (int32_t r = 0; r < 1000; r++) {
      stand(2, FIXC, 4, 4);
      randstate before = nowrand();
      burnunits();
      // Dry: one draw per record whether it reaches the unit or not.
      ASSERT_EQ(drawssince(before), c.records);
      if (unit[2].aff & AFF_BURNING) burnt++;
    }
    EXPECT_GE(burnt, c.lo) << c.records;
    EXPECT_LE(burnt, c.hi) << c.records;
  }
}
