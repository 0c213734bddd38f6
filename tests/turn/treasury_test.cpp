// Pooling the gems commanders carry, and buying and selling province defence.
#include <gtest/gtest.h>

#include <cstring>

#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "gamedata/nations.h"
#include "tests/turn/turnfixture.h"
#include "turn/provdefence.h"
#include "turn/treasury.h"

namespace treasury_test_file {

namespace {

// Checks two ways the treasury changes: PG gathers one kind of gem from a kingdom's commanders,
// and province defence is bought and sold for gold. Both fixtures build the game anew and clear
// the nation's attributes, so that a test sees just those it sets itself. The gem tests fix who
// carries what and where the labs are; the defence tests fix the owner, level, population, fort
// and gold of one province.
constexpr int32_t K = FIXA;
constexpr int32_t DEATH = 5;

class Treasury : public testing::Test {
 protected:
  // Two capitals have labs, one of them not K's, so that a lab alone can be told from a lab in an
  // own province. All carried gems are cleared, since any left over would be pooled too.
  void SetUp() override {
    maketurngame();
    memset(nationdata[K].featid, 0, sizeof nationdata[K].featid);
    for (int32_t l = 1; l <= FIXTUREPROVS; l++) land[l].lab = 0;
    land[FIXCAPA].lab = 1;
    land[FIXCAPC].lab = 1;
    for (int32_t c = 0; c < MAXCOMS; c++) memset(com[c].gems, 0, sizeof com[c].gems);
    kingdom[K].gems[DEATH] = 10;
  }
};

TEST_F(Treasury, PoolingTakesOnlyFromTheOwnLabProvinces) {
  com[FIXPROPHETA].gems[DEATH] = 3;  // in the capital, which has a lab
  com[FIXPROPHETA].gems[0] = 2;      // another kind stays
  com[FIXSCOUTA].gems[DEATH] = 4;    // in a province without lab
  // A named mercenary serving A in the capital keeps his gems.
  unit[28].owner = K;
  setunitlnr(28, FIXCAPA);
  com[FIXMERCLEADER].gems[DEATH] = 5;
  // A commander of A in C's lab province.
  com[FIXGODA].gems[DEATH] = 6;
  setunitlnr(0, FIXCAPC);
  // The answer is the number gathered, 3, which raises the treasury from 10 to 13. A second call
  // finds nothing and gives 0.
  EXPECT_EQ(PG(K, DEATH), 3);
  EXPECT_EQ(kingdom[K].gems[DEATH], 13);
  EXPECT_EQ(com[FIXPROPHETA].gems[DEATH], 0);
  EXPECT_EQ(com[FIXPROPHETA].gems[0], 2);
  EXPECT_EQ(com[FIXSCOUTA].gems[DEATH], 4);
  EXPECT_EQ(com[FIXMERCLEADER].gems[DEATH], 5);
  EXPECT_EQ(com[FIXGODA].gems[DEATH], 6);
  EXPECT_EQ(PG(K, DEATH), 0);
}

// 32760 plus 100 would pass the 16-bit limit, so the treasury stops at 32767. The answer is still
// the full 100 taken.
TEST_F(Treasury, ThePoolDoesNotWrapTheTreasury) {
  kingdom[K].gems[DEATH] = 32760;
  com[FIXPROPHETA].gems[DEATH] = 100;
  EXPECT_EQ(PG(K, DEATH), 100);
  EXPECT_EQ(kingdom[K].gems[DEATH], 32767);
}

TEST_F(Treasury, PoolingABadPathOrKingdomStops) {
  struct {
    int32_t pl, path;
  } cases[] = {{-1, 0}, {K, -1}, {K, 8}, {200, 0}};
  // A bad argument ends the process with code 1, so each call runs as a death test in a child
  // process. Path 8 is the first past the eight kinds.
  for (const auto &c : cases) EXPECT_EXIT(PG(c.pl, c.path), testing::ExitedWithCode(1), "PG: bad");
}

TEST_F(Treasury, CarriedGemsAddUpOverTheEightKinds) {
  for (int32_t p = 0; p < NPATHS; p++) com[FIXSCOUTA].gems[p] = static_cast<int8_t>(p + 1);
  // The eight kinds hold 1 to 8, which add up to 36; a ninth value of 9 would make it 45.
  EXPECT_EQ(comgems(FIXSCOUTA), 36) << "the holy byte is no gem";
  EXPECT_EQ(comgems(FIXFREECOM1), 0) << "without a body";
  EXPECT_EQ(comgems(-1), 0);
}

class Defence : public testing::Test {
 protected:
  // K holds both the province and its fort, as defending requires. defence2 is the level that
  // selling cannot go below, here 0.
  void SetUp() override {
    maketurngame();
    memset(nationdata[K].featid, 0, sizeof nationdata[K].featid);
    landrec &l = land[L];
    l.owner = l.fortowner = K;
    l.defence = 0;
    l.defence2 = 0;
    l.population = 200;
    l.fort = 0;
    kingdom[K].gold = 100;
  }
  static constexpr int32_t L = OWNLAND;
};

// Each point costs the level it reaches, so three cost 1 + 2 + 3 = 6. The friendly row comes last
// because its attribute is not taken away again.
TEST_F(Defence, ThreePointsCostSixOrThreeWithAFriendlyPeople) {
  struct {
    bool friendly;
    int32_t cost;
  } cases[] = {{false, 6}, {true, 3}};
  for (const auto &c : cases) {
    if (c.friendly) setnatattr(K, 270, land[L].poptype);
    kingdom[K].gold = 100;
    for (int32_t i = 0; i < 3; i++) EXPECT_EQ(buydefence(K, L), 1);
    EXPECT_EQ(land[L].defence, 3);
    EXPECT_EQ(kingdom[K].gold, 100 - c.cost);
    for (int32_t i = 0; i < 3; i++) EXPECT_EQ(selldefence(K, L), 1);
    EXPECT_EQ(selldefence(K, L), 0);
    EXPECT_EQ(kingdom[K].gold, 100) << "sold back at the same prices";
  }
}

// Going from 10 to 11 costs 11 gold: 10 is too little, and 11 leaves exactly 0.
TEST_F(Defence, TheGoldMustExceedTheLevel) {
  land[L].defence = 10;
  land[L].defence2 = 10;
  kingdom[K].gold = 10;
  EXPECT_EQ(defenceplus(K, L), 0);
  EXPECT_EQ(buydefence(K, L), 0);
  kingdom[K].gold = 11;
  EXPECT_EQ(buydefence(K, L), 1);
  EXPECT_EQ(kingdom[K].gold, 0);
}

TEST_F(Defence, OnlyPointsBoughtThisTurnCanBeSold) {
  land[L].defence = 5;
  land[L].defence2 = 5;
  EXPECT_EQ(defenceminus(K, L), 0);
  EXPECT_EQ(buydefence(K, L), 1);
  EXPECT_EQ(selldefence(K, L), 1);
  EXPECT_EQ(selldefence(K, L), 0);
  EXPECT_EQ(land[L].defence, 5);
}

TEST_F(Defence, ThePopulationCapsTheLevelUnlessAFortStandsForANationThatPassesIt) {
  // One hundred levels cost 5050 gold, so this lasts through all the rows and each loop ends at
  // the cap, not for want of money.
  kingdom[K].gold = 100000;
  struct {
    int16_t population;
    bool attr, fort;
    int32_t top;
  } cases[] = {{200, false, false, 100}, {30, false, false, 30}, {30, true, false, 30}, {30, false, true, 30},
               {30, true, true, 100}};
  for (const auto &c : cases) {
    memset(nationdata[K].featid, 0, sizeof nationdata[K].featid);
    if (c.attr) setnatattr(K, 290, 1);
    land[L].population = c.population;
    land[L].fort = c.fort ? 1 : 0;
    land[L].defence = 0;
    while (buydefence(K, L)) {
    }
    EXPECT_EQ(land[L].defence, c.top) << c.population << " " << c.attr << " " << c.fort;
  }
}

// The besieged province is refused to both kingdoms, and buying there fails as well; a province of
// -1 is answered with 0.
TEST_F(Defence, OnlyAProvinceHeldWithItsFortCanBeDefended) {
  EXPECT_EQ(candefend(K, L), 1);
  EXPECT_EQ(candefend(K, FIXBESIEGED), 0);
  EXPECT_EQ(candefend(FIXC, FIXBESIEGED), 0);
  EXPECT_EQ(buydefence(K, FIXBESIEGED), 0);
  EXPECT_EQ(candefend(K, -1), 0);
}

}  // namespace

}  // namespace treasury_test_file
