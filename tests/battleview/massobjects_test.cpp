// The box catalogue of the battlefield and the climate plant picker.
#include <gtest/gtest.h>

#include <vector>

#include "battleview/massobjects.h"
#include "foundation/random.h"
#include "game/records_land.h"
#include "tests/battleview/bvfixture.h"

namespace {


class MassObjects : public testing::Test {
 protected:
  // The fixed seed makes each catalogue repeatable. The model numbers are globals that outlive a
  // test, so they are zeroed here and again in TearDown.
  void SetUp() override {
    bvtest::flatfield(64, 64, 0.0f);
    treemodel = 0;
    for (int32_t &m : sheetmodel) m = 0;
    seedrandom(777);
  }
  void TearDown() override {
    treemodel = 0;
    for (int32_t &m : sheetmodel) m = 0;
  }
};

// Expected classes for the boxes lo to hi, both ends included.
struct boxclasses {
  int lo, hi, draw, bulk, burn;
};

TEST_F(MassObjects, CatalogueClassesByBoxRange) {
  fillbattlefield(0, 0, 0);
  EXPECT_EQ(lastmassbox, LASTCATBOX);
  // The ranges join without gaps from 1 to 242. The burn class 1 of boxes 99 and 100 depends on
  // the terrain flags being 0 here; waste turns it to 0.
  const boxclasses table[] = {
      {1, 10, 2, 2, 2},    {11, 70, 1, 1, 1},   {71, 90, 1, 1, 1},   {91, 92, 1, 1, 0},  {93, 98, 1, 9, 0},
      {99, 100, 1, 9, 1},  {101, 110, 1, 1, 1}, {111, 130, 2, 3, 1}, {131, 160, 1, 2, 1}, {161, 166, 2, 3, 2},
      {167, 172, 2, 3, 0}, {173, 212, 1, 1, 1}, {213, 222, 2, 3, 0}, {223, 242, 1, 1, 1},
  };
  for (const boxclasses &c : table)
    for (int b = c.lo; b <= c.hi; b++) {
      EXPECT_EQ(massbox[b].drawclass, c.draw) << b;
      EXPECT_EQ(massbox[b].bulk, c.bulk) << b;
      EXPECT_EQ(massbox[b].burnclass, c.burn) << b;
    }
  // Box 0 holds nothing, and mbbulk answers 0 for it and for negative numbers, so a square without
  // a box has no bulk.
  EXPECT_EQ(massbox[0].count, 0);
  EXPECT_EQ(mbbulk(0), 0);
  EXPECT_EQ(mbbulk(-4), 0);
  // Boxes hold their own objects, one after another.
  for (int b = 1; b < LASTCATBOX; b++)
    if (massbox[b].count) {
      EXPECT_GE(massbox[b + 1].first, massbox[b].first + massbox[b].count) << b;
    }
  EXPECT_EQ(massbox[161].count, 5);
  EXPECT_EQ(massbox[165].count, 6);
  EXPECT_EQ(massbox[172].count, 3);
  EXPECT_EQ(massbox[213].count, 10);
  EXPECT_LT(lastmassobj, 2500);
}

// Each stalagmite box holds ten objects, each of the two stalagmites drawn
// before it is placed; each crystal box ten of the four crystals.
TEST_F(MassObjects, StalagmiteAndCrystalBoxesHoldTenObjectsEach) {
  // Giving each sheet entry e the model 100 + e lets a test turn an object's model back into its
  // entry.
  for (int e = 0; e < NTREESHEET; e++) sheetmodel[e] = 100 + e;
  fillbattlefield(0, 0, 0);
  struct range {
    int lo, hi, first, kinds;
  };
  // Stalagmites use the sheet entries 35 and 36, crystals 37 to 40. With 35 as first, model 136
  // gives k = 1.
  for (const range &r : {range{223, 232, 35, 2}, range{233, 242, 37, 4}}) {
    std::vector<bool> seen(static_cast<size_t>(r.kinds));
    for (int b = r.lo; b <= r.hi; b++) {
      ASSERT_EQ(massbox[b].count, 10) << b;
      for (int o = massbox[b].first; o < massbox[b].first + 10; o++) {
        const int k = massobj[o].model - 100 - r.first;
        ASSERT_TRUE(k >= 0 && k < r.kinds) << b << " holds model " << massobj[o].model;
        seen[static_cast<size_t>(k)] = true;
      }
    }
    for (int k = 0; k < r.kinds; k++) EXPECT_TRUE(seen[static_cast<size_t>(k)]) << "sheet " << r.first + k;
  }
  EXPECT_EQ(lastmassobj, massbox[242].first + 9) << "the crystals are the catalogue's last objects";
}

TEST_F(MassObjects, LogsBurnOutsideWasteOnly) {
  fillbattlefield(0, 0, TER_WASTE);
  EXPECT_EQ(massbox[99].burnclass, 0);
  EXPECT_EQ(massbox[100].burnclass, 0);
  // On waste these boxes may hold more than one object; elsewhere box 99 holds exactly one.
  EXPECT_GE(massbox[99].count, 1);
  fillbattlefield(0, 0, 0);
  EXPECT_EQ(massbox[99].burnclass, 1);
  EXPECT_EQ(massbox[99].count, 1);
  EXPECT_EQ(massbox[99].bulk, 9);
}

TEST_F(MassObjects, DeepSeaLeavesTheTreeBoxesEmptyWithOneDrawEach) {
  for (int i = 0; i < 10; i++) {
    // Even a refusal takes one draw, so the random sequence moves on by the same amount whatever
    // number comes up. Ten rounds try different draws.
    randstate before = nowrand();
    EXPECT_EQ(pickplant(0, 0, TER_SEA | TER_DEEPSEA), -1);
    EXPECT_EQ(drawssince(before), 1);
  }
  fillbattlefield(0, 0, TER_SEA | TER_DEEPSEA);
  for (int b = 1; b <= 10; b++) {
    EXPECT_EQ(massbox[b].count, 0) << b;
    // The bulk class is set although nothing was placed, so it can't be used to tell whether a box
    // has objects.
    EXPECT_EQ(massbox[b].bulk, 2) << b;
  }
}

TEST_F(MassObjects, DyingPlantsByClimate) {
  // cold 0, death 3: almost every plant dies; a kind 0 or 1 leaves nothing,
  // a kind 10 or 11 leaves a dead tree 12 or 13.
  std::vector<int> seen(40);
  for (int s = 0; s < 400; s++) {
    seedrandom(s * 37);
    int32_t m = pickplant(0, 3, 0);
    seen[m + 1]++;
  }
  for (int m = 2; m < 38; m++) {
    if (m != 10 && m != 11 && m != 12 && m != 13) {
      EXPECT_EQ(seen[m + 1], 0) << m;
    }
  }
  EXPECT_GT(seen[0], 100);
  EXPECT_GT(seen[13] + seen[14], 50);
  EXPECT_LT(seen[1] + seen[2] + seen[11] + seen[12], 60);
  // cold -3 without death: only the 15 % of the cold kill, giving 15 or 16.
  int dead = 0, n = 0;
  for (int s = 0; s < 400; s++) {
    seedrandom(s * 41);
    int32_t m = pickplant(-3, 0, 0);
    EXPECT_TRUE(m == 8 || m == 9 || m == 15 || m == 16) << m;
    dead += m >= 15;
    n++;
  }
  // Of 400 picks about 60 should be dead at 15 %. The bounds of 32 and 100 leave room for chance.
  EXPECT_GT(dead, n * 8 / 100);
  EXPECT_LT(dead, n * 25 / 100);
}

TEST_F(MassObjects, ModelsChangeNoCountClassOrDraw) {
  fillbattlefield(1, 1, TER_SWAMP);
  std::vector<massboxrec> plain(massbox, massbox + LASTCATBOX + 1);
  randstate after = nowrand();
  // The same seed as in SetUp replays the same draws, so any difference from the first fill would
  // come from the models alone.
  seedrandom(777);
  treemodel = 5000;
  for (int e = 0; e < NTREESHEET; e++) sheetmodel[e] = 100 + e;
  fillbattlefield(1, 1, TER_SWAMP);
  EXPECT_TRUE(nowrand() == after);
  for (int b = 0; b <= LASTCATBOX; b++) {
    EXPECT_EQ(massbox[b].count, plain[b].count) << b;
    EXPECT_EQ(massbox[b].first, plain[b].first) << b;
    EXPECT_EQ(massbox[b].bulk, plain[b].bulk) << b;
    EXPECT_EQ(massbox[b].burnclass, plain[b].burnclass) << b;
  }
  // Shows that the new models were really used, without which the equal boxes above would prove
  // little.
  EXPECT_EQ(massobj[massbox[161].first].model, 100 + 21);
}

TEST_F(MassObjects, EmptyPlacersStillSetTheirClasses) {
  lastmassbox = 0;
  int32_t b = newmassbox();
  // The caller points the box at the next free object before a placer runs, since placers append
  // to the shared pool.
  massbox[b].first = static_cast<int16_t>(lastmassobj + 1);
  EXPECT_EQ(rockbox(b, 3, 0), 0);
  EXPECT_EQ(massbox[b].count, 0);
  EXPECT_EQ(massbox[b].bulk, 1);
  EXPECT_EQ(massbox[b].burnclass, 0);
  EXPECT_EQ(scatterbox(b, 3, 0), 0);
  EXPECT_EQ(massbox[b].burnclass, 1);
}

TEST_F(MassObjects, AFullPoolStillTakesThePositionDraws) {
  lastmassbox = 0;
  int32_t b = newmassbox();
  // The last used index is MAXMASSOBJ - 2, which leaves one free slot. Three items are asked for
  // and one is placed, at a cost of 2 + 3 x 2 = 8 draws.
  lastmassobj = MAXMASSOBJ - 2;
  massbox[b].first = static_cast<int16_t>(lastmassobj + 1);
  randstate before = nowrand();
  EXPECT_EQ(scatterbox(b, 7, 3), 1);  // one slot: rot and size for it, two draws for each item
  EXPECT_EQ(drawssince(before), 2 + 2 + 2 + 2);
  EXPECT_EQ(newmassobj(), -1);
  // Boxes run out in the same way: once the last index is in use, newmassbox returns -1.
  lastmassbox = MAXMASSBOX - 1;
  EXPECT_EQ(newmassbox(), -1);
}

TEST_F(MassObjects, BoxesStandOnlyInsideTheField) {
  setmbsquare(3, 4, 17);
  setmbsquare(64, 4, 17);
  setmbsquare(-1, 4, 17);
  EXPECT_EQ(mbat(3, 4), 17);
  // The edge cells nearest the two refused squares stay 0, so outside positions are dropped and
  // not clamped onto the border.
  EXPECT_EQ(mbat(63, 4) + mbat(0, 4), 0);
  ResetMassBoxes();
  EXPECT_EQ(mbat(3, 4), 0);
  // A reset leaves the last box at -1, so not even box 0 counts as made. Tests that want to keep
  // box 0 set it to 0 themselves.
  EXPECT_EQ(lastmassbox, -1);
}

TEST_F(MassObjects, ObjectsOfABoxSortByModelThenDepth) {
  lastmassbox = 0;
  int32_t b = newmassbox();
  massbox[b].first = static_cast<int16_t>(lastmassobj + 1);
  // scatterbox leaves its objects sorted with no separate call. As SetUp zeroed the models, only
  // the order by depth is tested here.
  int32_t n = scatterbox(b, 4, 12);
  for (int i = 1; i < n; i++) EXPECT_LE(massobj[i - 1].z, massobj[i].z);
}

}  // namespace
