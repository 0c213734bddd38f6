/*
 * Checks how the battlefield is sized, cleared and given weather, and how units get onto its
 * squares and off them. A unit's place is held twice, in the slots of bgsq and in the unit's own
 * coordinates, and deploy() and rmfromsq() change both. On top of them linedep(), boxdep0() and
 * dnf() look for a free square, and autoplace() places a whole side. These work on global state,
 * so each scenario begins with battlegame(), and several tests also pin the random draws used.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "battle/battlestate.h"
#include "battle/deploy.h"
#include "battle/grid.h"
#include "foundation/random.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_predicates.h"
#include "tests/battle/battlefixture.h"
#include "game/squadunits.h"

namespace {

// n units' worth of army: n men of size 2 in the province.
void army(int32_t lnr, int32_t n) {
  for (int32_t i = 0; i < n; i++) placeunit(T_MAN, DEF, lnr);
}

// One row: the province, the siege argument of initbg(), the number of men, and the width and
// height expected.
struct sizecase {
  int32_t lnr, siege, n, w, h;
};

}  // namespace

TEST(BattleGrid, FieldSizeFollowsTheArmyAndTheSiege) {
  // In province 1 a siege makes the field grow sooner: 1100 men give 61 x 31 with one and still 60
  // x 30 without. Province 0 has a small field of 25 x 20 up to 249 men, but a siege gives it the
  // full size even with 100.
  const sizecase cases[] = {
      {1, 1, 1000, 60, 30}, {1, 1, 1100, 61, 31}, {1, 0, 1100, 60, 30},   {1, 0, 1600, 61, 31},
      {1, 0, 30000, 118, 218}, {0, 0, 249, 25, 20}, {0, 0, 250, 60, 30}, {0, 1, 100, 60, 30},
  };
  for (const sizecase &c : cases) {
    battlegame();
    land[1].fort = 3;
    land[0].fort = 3;
    // The province reaches initbg() through this global and not as an argument, so it has to be
    // set before the call.
    batland = c.lnr;
    army(c.lnr, c.n);
    initbg(c.siege);
    EXPECT_EQ(bg.w, c.w) << c.lnr << " " << c.siege << " " << c.n;
    EXPECT_EQ(bg.h, c.h) << c.lnr << " " << c.siege << " " << c.n;
    // The division is whole: a width of 60 gives columns 14 and 46, 61 gives 14 and 47, and 25
    // gives 7 and 18.
    EXPECT_EQ(bgleftcol, c.w / 5 + 2);
    EXPECT_EQ(bgrightcol, c.w - (c.w / 5 + 2));
  }
}

TEST(BattleGrid, InitClearsOnlyTheFieldInUse) {
  battlegame();
  bgobst[10][10] = 1;
  bgobst[70][10] = 1;  // outside a 60 x 30 field
  bgsq[10][10].u[0] = 3;
  initbg(0);
  EXPECT_EQ(bgobst[10][10], 0);
  // An empty slot is -1, because 0 is a valid unit number.
  EXPECT_EQ(bgsq[10][10].u[0], -1);
  EXPECT_EQ(bgobst[70][10], 1);
}

// The first seed from which the storm's first draw is below 50.
static uint32_t stormseed() {
  // Tries seeds from 1 upwards without a limit. The caller seeds again with the result before each
  // case, since setting up the battle comes in between.
  uint32_t s = 1;
  for (;; s++) {
    seedrandom(s);
    if (peekrandom(100) < 50) return s;
  }
}

TEST(BattleGrid, WeatherIsDrawnButNoneInTheVoidOrUnderWater) {
  uint32_t seed = stormseed();
  struct {
    const char *name;
    uint32_t terrain;
    int32_t snow;
  } cases[] = {{"Plainfield", 0, 1}, {"The Void", 0, 0}, {"Deepwater", TER_SEA, 0}};
  for (auto &c : cases) {
    battlegame();
    strcpy(land[1].name, c.name);
    setterrain(1, c.terrain);
    land[1].scales[SC_COLD] = 3;
    addench(16, -1, -1);
    seedrandom(seed);
    int64_t before = randposition();
    initbg(0);
    // Both draws are made even where no weather can follow, so the generator stands at the same
    // position in all three cases. The first two cases differ only in the land's name, which is
    // therefore what tells the void.
    EXPECT_EQ(randposition() - before, 2) << c.name;  // the storm's and the cold's draws
    EXPECT_EQ(weathersnow, c.snow) << c.name;
    EXPECT_EQ(weatherrain, 0) << c.name;
    EXPECT_EQ(underwater, c.terrain ? 1 : 0) << c.name;
  }
}

TEST(BattleGrid, DeployAnswersEachRefusal) {
  battlegame();
  int32_t a = fieldunit(T_MAN, DEF);
  // A corner square is not refused: the unit is moved in from the edge to 1,1.
  EXPECT_EQ(deploy(a, 0, 0), 1);
  EXPECT_EQ(unit[a].x, 1);
  EXPECT_EQ(unit[a].y, 1);
  EXPECT_EQ(deploy(fieldunit(T_MAN, ATT), 1, 1), -2);  // another owner
  int32_t g = fieldunit(T_GIANT, DEF, 5, 5);
  EXPECT_EQ(unit[g].x, 5);
  EXPECT_EQ(deploy(fieldunit(T_IMP, DEF), 5, 5), -3);  // six size points are full
  EXPECT_EQ(deploy(fieldunit(T_SPRITE, DEF), 5, 5), 1);  // size 0 still fits
  bgobst[8][8] = 1;
  EXPECT_EQ(deploy(fieldunit(T_MAN, DEF), 8, 8), -4);
  EXPECT_EQ(deploy(fieldunit(T_GHOST, DEF), 8, 8), 1);  // ethereal units cross obstacles
  // Sprites have size 0, so they use up the slots without filling the square's size. That is how
  // -1, no slot left, is reached instead of -3.
  for (int32_t i = 0; i < SQSLOTS; i++) fieldunit(T_SPRITE, DEF, 12, 12);
  EXPECT_EQ(nbrinsq(12, 12), SQSLOTS);
  EXPECT_EQ(deploy(fieldunit(T_SPRITE, DEF), 12, 12), -1);
}

TEST(BattleGrid, RemovingAUnitShiftsTheLaterSlots) {
  battlegame();
  int32_t a = fieldunit(T_MAN, DEF, 4, 4), b = fieldunit(T_MAN, DEF, 4, 4), c = fieldunit(T_MAN, DEF, 4, 4);
  // The slots are kept without gaps and in order, ending in -1.
  rmfromsq(a);
  EXPECT_EQ(bgsq[4][4].u[0], b);
  EXPECT_EQ(bgsq[4][4].u[1], c);
  EXPECT_EQ(bgsq[4][4].u[2], -1);
  EXPECT_EQ(unit[a].x, -1);
  // Two men of size 2 remain.
  EXPECT_EQ(sqsize(4, 4), 4);
  // deploy() does not take the unit out of its old square, so b now stands in two. rmfromallsq()
  // clears both, where the coordinates alone would lead to one.
  deploy(b, 9, 9);  // a second square holding b
  rmfromallsq(b);
  EXPECT_EQ(bgsq[4][4].u[0], c);
  EXPECT_EQ(bgsq[9][9].u[0], -1);
}

TEST(BattleDeploy, SparseLineFillsEvenRowsFirst) {
  battlegame();
  // Column 40 only: the rest of the right half is walled off.
  for (int32_t x = 30; x < 60; x++)
    for (int32_t y = 0; y < 30; y++) bgobst[x][y] = x != 40;
  std::vector<int32_t> rows;
  // One giant fits in each row. Rows 1 to 28 take all 28: the even ones from 2 to 28 hold the
  // first 14, the odd ones from 1 to 27 the rest.
  for (int32_t i = 0; i < 28; i++) {
    int32_t u = fieldunit(T_GIANT, DEF);
    linedep(u, 40, 14, 1, 1, 1);
    rows.push_back(unit[u].y);
  }
  for (int32_t i = 0; i < 14; i++) EXPECT_EQ(rows[i] % 2, 0) << i;
  for (int32_t i = 14; i < 28; i++) EXPECT_EQ(rows[i] % 2, 1) << i;
}

TEST(BattleDeploy, BoxFiftiethUnitStartsFromTheCachedBox) {
  battlegame();
  int32_t s = DEF * 5000 + 7;
  int32_t first = fieldunit(T_GIANT, DEF, 45, 15);
  setunitsnr(first, s);
  // 49 giants fill the 7 x 7 box round the first one exactly.
  for (int32_t i = 1; i < 49; i++) {
    int32_t u = fieldunit(T_GIANT, DEF);
    // The squad number has to be set before boxdep0(), as the cached box is kept for one squad.
    setunitsnr(u, s);
    boxdep0(u, 45, 15, 1);
    // Three squares either side of 45 give columns 42 to 48.
    ASSERT_GE(unit[u].x, 42);
    ASSERT_LE(unit[u].x, 48);
  }
  EXPECT_EQ(boxcachesq, s);
  EXPECT_EQ(boxcachecols, 7);
  EXPECT_EQ(boxcacherows, 7);
  // Free the first square of a fresh 2 x 2 box and that of the cached box.
  rmfromsq(bgsq[45][15].u[0]);
  rmfromsq(bgsq[42][12].u[0]);
  int32_t fiftieth = fieldunit(T_GIANT, DEF);
  setunitsnr(fiftieth, s);
  boxdep0(fiftieth, 45, 15, 1);
  // The first corner of the 7 x 7 box is taken although the centre is free too, so the search
  // began with the cached size.
  EXPECT_EQ(unit[fiftieth].x, 42);
  EXPECT_EQ(unit[fiftieth].y, 12);
  int32_t other = fieldunit(T_GIANT, DEF);
  setunitsnr(other, s + 1);
  boxdep0(other, 45, 15, 1);
  // A different squad number does not match the cache, so this search starts small and finds the
  // freed centre.
  EXPECT_EQ(unit[other].x, 45);
  EXPECT_EQ(unit[other].y, 15);
}

TEST(BattleDeploy, OffsetsCountHalfOnASmallField) {
  for (int32_t w : {60, 25}) {
    battlegame(w, w == 60 ? 30 : 20);
    int32_t c = fieldcom(T_MAN, ATT);
    com[c].cxpos = 5;
    com[c].cypos = -4;
    autoplace(ATT, BLAND, 0);
    int32_t div = w == 60 ? 1 : 2;
    // On the small field the offsets 5 and -4 count as 2 and -2, the half being dropped: the row
    // is 10 - 2 = 8 there and 15 - 4 = 11 on the large one.
    EXPECT_EQ(unit[com[c].unr].x, bgleftcol + 5 / div) << w;
    EXPECT_EQ(unit[com[c].unr].y, bg.h / 2 - 4 / div) << w;
  }
}

// A field walled off but for four squares on the defender's half.
static void packedfield() {
  battlegame();
  for (int32_t x = 0; x < 60; x++)
    for (int32_t y = 0; y < 30; y++) bgobst[x][y] = 1;
  for (int32_t y : {10, 11, 12, 13}) bgobst[50][y] = 0;
}

// Returns the draws autoplace() used and adds each unit's province and square to the list as one
// number, so two runs can be compared whole.
static int32_t packedrun(std::vector<int32_t> *where) {
  packedfield();
  int32_t c = fieldcom(T_MAN, DEF);
  // The commander leads the squad of eight giants; the four made after them belong to no squad.
  com[c].snr[0] = DEF * 5000 + 1;
  com[c].sqstate[0] = 0;
  for (int32_t i = 0; i < 8; i++) setunitsnr(fieldunit(T_GIANT, DEF), DEF * 5000 + 1);
  for (int32_t i = 0; i < 4; i++) fieldunit(T_GIANT, DEF);
  int64_t before = randposition();
  autoplace(DEF, BLAND, 1);
  for (int32_t u = 0; u <= highestunit; u++) where->push_back(unit[u].lnr * 10000 + unit[u].x * 100 + unit[u].y);
  return (int32_t)(randposition() - before);
}

TEST(BattleDeploy, PackedFieldDispersesTheRestTheSameEveryRun) {
  std::vector<int32_t> a, b;
  int32_t da = packedrun(&a);
  int32_t db = packedrun(&b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(da, db);
  int32_t placed = 0, dispersed = 0;
  // The units read here are those of the second run, which replaced the first.
  for (int32_t u = 0; u <= highestunit; u++) {
    if (unit[u].lnr == -9) {
      dispersed++;
      EXPECT_EQ(unit[u].snr, -1);
      EXPECT_EQ(unit[u].x, -1);
    } else {
      placed++;
      EXPECT_EQ(unit[u].x, 50);
    }
  }
  // Thirteen units, one commander and twelve giants, compete for four squares, so nine are
  // dispersed.
  EXPECT_EQ(placed, 4);
  EXPECT_EQ(dispersed, 9);
  EXPECT_NE(readlog().find("dispersed"), std::string::npos);
}

// One deployment and one walk from a fixed seed, pinned square by square
// with the generator's position: any change of the draw order shows here.
TEST(BattleDeploy, RecordedDrawsOfADeployment) {
  battlegame();
  seedrandom(4711);
  for (int32_t y = 12; y <= 18; y++) bgobst[48][y] = 1;
  int32_t c = fieldcom(T_MAN, DEF);
  com[c].cxpos = -2;
  for (int32_t i = 0; i < 5; i++) fieldunit(T_GIANT, DEF);
  // The first giant takes 44,15 and the other two are refused, as the square is full. They stay
  // off the field and are left to autoplace().
  for (int32_t i = 0; i < 3; i++) deploy(fieldunit(T_GIANT, DEF), 44, 15);
  int32_t walker = fieldunit(T_GIANT, DEF);
  int64_t start = randposition();
  autoplace(DEF, BLAND, 1);
  std::vector<int32_t> got;
  for (int32_t u = 0; u <= highestunit; u++) got.push_back(unit[u].x * 100 + unit[u].y);
  got.push_back((int32_t)(randposition() - start));
  // A walker trapped by its own side: the walk restarts from the start square.
  rmfromsq(walker);
  // Fills the nine squares around and including 30,15. rmfromsq() has set the walker's x to -1, so
  // the condition on it holds all through the loop.
  for (int32_t dx = -1; dx <= 1; dx++)
    for (int32_t dy = -1; dy <= 1; dy++)
      if (unit[walker].x < 0 && nbrinsq(30 + dx, 15 + dy) == 0) deploy(fieldunit(T_GIANT, DEF), 30 + dx, 15 + dy);
  start = randposition();
  dnf(walker, 30, 15);
  got.push_back(unit[walker].x * 100 + unit[walker].y);
  got.push_back((int32_t)(randposition() - start));
  // Ten units come first as column * 100 + row, so 4917 is the commander at 49,17 and 4415 the
  // giant already placed at 44,15. Then follow the 26 draws of the deployment, the walker's square
  // 30,13 just outside the blocked ring, and the 6 draws of its walk.
  const std::vector<int32_t> want = {4917, 4615, 4514, 4516, 4616, 4517, 4415, 4715, 4314, 4714, 26, 3013, 6};
  EXPECT_EQ(got, want);
}
