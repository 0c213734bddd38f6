// Forging costs, the forge order, alchemy and deployment positions.
#include <gtest/gtest.h>

#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "gamedata/items.h"
#include "tests/turn/turnfixture.h"
#include "turn/alchemy.h"
#include "turn/deploy.h"
#include "turn/forging.h"
#include "turn/orders.h"

namespace forging_test_file {

namespace {

// Checks what forging costs and demands, the order that pays for it, the exchange of gems and
// pearls, and the limits on deployment positions. The fixture gives one commander just the death
// level and the research SWORD needs, and twenty gems of each kind, so taking away one thing at a
// time shows the answer canforge() gives for it. giveforgeorder() takes the gems and rho() brings
// them back.
constexpr int32_t C = FIXSCOUTA;
constexpr int32_t SWORD = 1;  // death 3, construction tier 1

class Forging : public testing::Test {
 protected:
  void SetUp() override {
    maketurngame();
    putscout(FIXCAPA);
    com[C].paths[5] = 3;
    research[FIXA].level[SCHOOL_CONSTRUCTION] = 4;
    for (int16_t &g : kingdom[FIXA].gems) g = 20;
    // itemdata is a global table that outlives the test, and one test rewrites this row;
    // TearDown() puts it back.
    saved = itemdata[SWORD];
  }
  void TearDown() override { itemdata[SWORD] = saved; }
  itemrow saved;
};

TEST_F(Forging, CostsAndDiscounts) {
  EXPECT_EQ(canforge(C, SWORD), 1);
  EXPECT_EQ(forgecost[0], 15);
  giveunitfx(SCOUTUNIT, 118, 30);
  EXPECT_EQ(canforge(C, SWORD), 1);
  // 15 * 70 / 100 is 10.5, and the fraction is dropped.
  EXPECT_EQ(forgecost[0], 10) << "15 at 70 percent";
  // One gem below the reduced cost gives -3.
  kingdom[FIXA].gems[5] = 9;
  EXPECT_EQ(canforge(C, SWORD), -3);
  // The gems are still short here, yet the answer becomes -1: missing research is reported ahead
  // of missing gems.
  research[FIXA].level[SCHOOL_CONSTRUCTION] = 3;
  EXPECT_EQ(canforge(C, SWORD), -1);
}

TEST_F(Forging, ItemNumbersPastTheTableAnswerZero) {
  EXPECT_EQ(canforge(C, ITEMROWS - 1), 0);
  EXPECT_EQ(canforge(C, 5000), 0);
  EXPECT_EQ(canforge(C, -1), 0);
  EXPECT_EQ(canforge(-1, SWORD), 0);
}

TEST_F(Forging, TheForgeOfTheAncientsAddsALevelToAPathOnlyWhereThereIsOne) {
  itemdata[SWORD].mainpath = 0;
  itemdata[SWORD].mainlevel = 2;
  // The item now asks for fire 2. With the enchantment below his level counts as 1 + 1 and he can
  // forge it.
  EXPECT_EQ(canforge(C, SWORD), -1) << "fire 1";
  ench[0] = {};
  ench[0].kind = 20;
  ench[0].elnr = -1;
  ench[0].eowner = FIXB;  // a team-mate's
  highestench = 0;
  EXPECT_EQ(canforge(C, SWORD), 1);
  com[C].paths[0] = 0;
  EXPECT_EQ(canforge(C, SWORD), -1) << "no fire, no bonus";
}

TEST_F(Forging, TheForgeOrderTakesTheGems) {
  EXPECT_EQ(giveforgeorder(C, SWORD, 1), 1);
  EXPECT_EQ(com[C].host_order, ORD_FORGEMONTHLY);
  EXPECT_EQ(com[C]._a1, SWORD);
  EXPECT_EQ(kingdom[FIXA].gems[5], 5);
  // The first order took 15 of the 20 gems, and the 5 left cannot pay again.
  EXPECT_EQ(giveforgeorder(C, SWORD, 0), -3);
  rho(C);
  EXPECT_EQ(kingdom[FIXA].gems[5], 20);
}

TEST_F(Forging, Alchemy) {
  kingdomrec &k = kingdom[FIXA];
  k.gems[GEM_ASTRAL] = 1;
  // Two pearls make one gem and two gems make one pearl, so a single pearl buys nothing.
  EXPECT_EQ(pearlstogem(FIXA, 0), 0);
  k.gems[GEM_ASTRAL] = 2;
  k.gems[0] = 0;
  EXPECT_EQ(pearlstogem(FIXA, 0), 1);
  EXPECT_EQ(k.gems[0], 1);
  EXPECT_EQ(k.gems[GEM_ASTRAL], 0);
  k.gems[0] = 2;
  EXPECT_EQ(gemtopearl(FIXA, 0), 1);
  EXPECT_EQ(k.gems[GEM_ASTRAL], 1);
  k.gems[GEM_BLOOD] = 10;
  EXPECT_EQ(gemtopearl(FIXA, GEM_BLOOD), 0) << "blood slaves have no conversion";
  EXPECT_EQ(pearlstogem(FIXA, GEM_ASTRAL), 0);
}

TEST_F(Forging, DeploymentPositionsAreClamped) {
  comrec &c = com[FIXPROPHETA];
  c.cxpos = -10;
  c.cypos = 12;
  // -1 means the commander's own position, 0 and up one of his squads.
  enfpos(FIXPROPHETA, -1);
  EXPECT_EQ(c.cxpos, -8);
  EXPECT_EQ(c.cypos, 9);
  c.sqstate[0] = FORM_LINE;
  enfpos(FIXPROPHETA, 0);
  EXPECT_EQ(c.sqstate[0], FORM_LINE);
  // The same call left the line formation alone a moment ago; one undisciplined soldier is enough
  // to force the whole squad into skirmish.
  giveunitfx(2, 367, 1);  // an undisciplined soldier in his first squad
  enfpos(FIXPROPHETA, 0);
  EXPECT_EQ(c.sqstate[0], FORM_SKIRMISH);
}

}  // namespace

}  // namespace forging_test_file
