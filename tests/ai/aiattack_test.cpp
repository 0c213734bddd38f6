// The computer players' battles and agents: sieges judged by the forces in
// each fort (a kingdom left with forts only sallies from all of them), the attack threshold and its small chance, the companion cap,
// the sneaking mage, seduction before assassination, the arena and the
// gem purse.
#include <gtest/gtest.h>

#include <string>

#include "ai/attack.h"
#include "ai/driver.h"
#include "ai/pathtables.h"
#include "ai/strength.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"
#include "turn/orders.h"

namespace aiattack_test_file {

namespace {

enum { AT_MAN = 6990, AT_SPY = 6991, AT_K = 6, AT_FOE = 7 };

class AiAttack : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(4);
    clearwarmatrix();
    for (int32_t k = 0; k < MAXKINGDOMS; k++) kingdom[k].teamleader = static_cast<int16_t>(k), kingdom[k].god = -1;
    maketype(AT_MAN, "Test Man", 10);
    mondata[AT_MAN].mapmove = 2;
    mondata[AT_MAN].att = mondata[AT_MAN].def = 10;
    maketype(AT_SPY, "Test Spy", 10);
    mondata[AT_SPY].mapmove = 2;
    mondata[AT_SPY].flags = MF_STEALTHY;
    kingdom[AT_K].controller = CTRL_AI;
    kingdom[AT_FOE].controller = CTRL_AI;
    // 1 and 2 are the kingdom's, 3 and 4 independent; 1-3, 2-4 and 1-2 border.
    for (int32_t p : {1, 2}) land[p].owner = land[p].fortowner = AT_K;
    link(1, 2);
    link(1, 3);
    link(2, 4);
    for (int32_t &g : aigood) g = 0;
    aifixeddef = 1;
    seedrandom(31);
    aipathreset();
  }
  int32_t atcom(int32_t lnr, int16_t hp, int32_t owner = AT_K, int32_t type = AT_MAN) {
    int32_t c = placecom(type, owner, lnr);
    setunithp(com[c].unr, hp);
    return c;
  }
  void atreset() {
    for (int32_t c = 0; c <= highestcom; c++) com[c].host_order = 0, com[c]._a1 = 0, aigood[c] = 0;
  }
  // Orders of one kind given over many runs of a phase.
  template <class F>
  int32_t atruns(int32_t runs, int32_t cnr, int32_t order, F phase) {
    int32_t n = 0;
    for (int32_t i = 0; i < runs; i++) {
      atreset();
      phase();
      n += com[cnr].host_order == order;
    }
    return n;
  }
};

TEST_F(AiAttack, EachBesiegedFortIsJudgedByTheForcesInsideIt) {
  for (int32_t p : {1, 2}) land[p].owner = AT_FOE;
  // The kingdom still holds some countryside, so it can wait for relief.
  land[4].owner = land[4].fortowner = AT_K;
  warmatrix[AT_K][AT_FOE] = warmatrix[AT_FOE][AT_K] = 5;
  int32_t strong = atcom(1, 300), weak = atcom(2, 30);
  atcom(1, 100, AT_FOE);
  atcom(2, 100, AT_FOE);
  ai_breaksiege(AT_K);
  EXPECT_EQ(com[strong].host_order, ORD_BREAKSIEGE);
  EXPECT_EQ(aigood[strong], 2000);
  EXPECT_EQ(com[weak].host_order, 0) << "the strong army in the other fort does not count here";
  // With no countryside left there is no income and no relief to wait for:
  // the weak garrison sallies too.
  land[4].owner = AT_FOE;
  atreset();
  ai_breaksiege(AT_K);
  EXPECT_EQ(com[weak].host_order, ORD_BREAKSIEGE);
  EXPECT_EQ(aigood[weak], 2000);
  EXPECT_EQ(com[strong].host_order, ORD_BREAKSIEGE);
  // The walls of an enemy fort are down: the besieger storms.
  atreset();
  land[3].owner = AT_K;
  land[3].fortowner = AT_FOE;
  land[3].fort = 1;
  land[3].defleft = 0;
  int32_t storm = atcom(3, 300);
  ai_stormcastle(AT_K);
  EXPECT_EQ(com[storm].host_order, ORD_STORM);
  land[3].defleft = 5;
  atreset();
  ai_stormcastle(AT_K);
  EXPECT_EQ(com[storm].host_order, 0) << "walls still stand";
}

TEST_F(AiAttack, ThresholdSmallChanceAndCompanionCap) {
  int32_t c = atcom(1, 10);
  int16_t hp = 10;
  while (comstr(c) < 150 && hp < 1000) setunithp(com[c].unr, ++hp);
  ASSERT_EQ(comstr(c), 150);
  seedrandom(7);
  EXPECT_EQ(atruns(300, c, ORD_MOVE, [] { ai_attack(AT_K); }), 0) << "a lone army of 150 does not attack";
  setunithp(com[c].unr, ++hp);
  ASSERT_EQ(comstr(c), 151);
  // Defence 100 against 151: 302 > 300 attacks whenever the draws let it.
  land[3].defence2 = land[4].defence2 = 5;
  int32_t open = atruns(400, c, ORD_MOVE, [] { ai_attack(AT_K); });
  EXPECT_GT(open, 230);
  // Defence 120: 302 is not above 360, only the 3 % chance.
  land[3].defence2 = land[4].defence2 = 6;
  int32_t rare = atruns(2000, c, ORD_MOVE, [] { ai_attack(AT_K); });
  EXPECT_GT(rare, 10);
  EXPECT_LT(rare, 90);
  // 250 weak companions: at most 100 go along.
  land[3].defence2 = land[4].defence2 = 0;
  setunithp(com[c].unr, 400);
  for (int32_t i = 0; i < 250; i++) atcom(1, 10);
  mystrcpy(com[c].name, "Leader", COMNAMELEN);
  dbglevel = 2;
  for (int32_t run = 0; run < 50 && com[c].host_order != ORD_MOVE; run++) {
    atreset();
    ai_attack(AT_K);
  }
  ASSERT_EQ(com[c].host_order, ORD_MOVE);
  // The companions of the leader's attack are logged right after it; later
  // commanders left at home may lead attacks of their own.
  const std::string log = readlog();
  size_t at = log.rfind("Leader (str");
  ASSERT_NE(at, std::string::npos);
  size_t end = log.find(" attacking ", log.find('\n', at));
  int32_t tagged = 0;
  for (size_t t = log.find(" tag (good", at); t != std::string::npos && t < end; t = log.find(" tag (good", t + 1))
    tagged++;
  EXPECT_EQ(tagged, 100);
}

TEST_F(AiAttack, AgentsAndTheArena) {
  warmatrix[AT_K][AT_FOE] = warmatrix[AT_FOE][AT_K] = 5;
  // A stealthy mage sneaks only with the assassin's skill.
  int32_t spy = atcom(1, 20, AT_K, AT_SPY);
  com[spy].paths[0] = 1;
  ASSERT_LT(comstr(spy), 150);
  EXPECT_EQ(atruns(50, spy, ORD_SNEAK, [] { ai_sneak(AT_K); }), 0);
  giveownfx(com[spy].unr, {{213, 1}});
  EXPECT_GT(atruns(50, spy, ORD_SNEAK, [] { ai_sneak(AT_K); }), 40);
  // In an enemy province with a commander of its owner: seduction, never murder.
  land[4].owner = land[4].fortowner = AT_FOE;
  atcom(4, 50, AT_FOE);
  int32_t agent = atcom(4, 20);
  giveownfx(com[agent].unr, {{210, 1}, {213, 1}});
  EXPECT_GT(atruns(200, agent, 72, [] { ai_assassinate(AT_K); }), 60);
  EXPECT_EQ(atruns(200, agent, 48, [] { ai_assassinate(AT_K); }), 0);
  // No arena enchantment, nobody goes; with it one champion does.
  int32_t champ = atcom(2, 500);
  EXPECT_EQ(atruns(100, champ, ORD_DEATHMATCH, [] { ai_arena(AT_K); }), 0);
  addench(38, 0, -1);
  EXPECT_GT(atruns(100, champ, ORD_DEATHMATCH, [] { ai_arena(AT_K); }), 0);
}

TEST_F(AiAttack, GemPurseStopsAtWhatItsByteHolds) {
  land[1].lab = 1;
  int32_t mage = atcom(1, 20);
  com[mage].paths[0] = 20;
  com[mage].gems[0] = 120;
  kingdom[AT_K].gems[0] = 500;
  aigivegems(mage, 2);
  EXPECT_EQ(com[mage].gems[0], 127);
  EXPECT_EQ(kingdom[AT_K].gems[0], 493);
  // A purse above the want goes back to the treasury.
  aigivegems(mage, 0);
  EXPECT_EQ(com[mage].gems[0], 0);
  EXPECT_EQ(kingdom[AT_K].gems[0], 620);
  land[1].lab = 0;
  aigivegems(mage, 2);
  EXPECT_EQ(com[mage].gems[0], 0) << "no laboratory, no gems";
}

}  // namespace

}  // namespace aiattack_test_file
