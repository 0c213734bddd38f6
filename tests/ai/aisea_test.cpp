// The computer players at the coast: an amphibious army in the sea attacks
// the weak coastal province beside it and leaves behind what cannot land,
// its nation counts the coast as a border to make war over, its armies are
// not filled with troops that cannot leave the sea, and a sea nation whose
// troops are spread over busy commanders attacks with all of them.
#include <gtest/gtest.h>

#include "ai/attack.h"
#include "ai/diplo.h"
#include "ai/driver.h"
#include "ai/form.h"
#include "ai/pathtables.h"
#include "ai/strength.h"
#include "foundation/random.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/squadunits.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"
#include "turn/orders.h"

namespace aisea_test_file {

namespace {

enum { T_FROG = 6980, T_FISH = 6981, K = 6, FOE = 7, SEA = 1, DEEP = 2, COAST = 3, INLAND = 4 };

// 1 and 2 the sea nation's sea, 3 a coastal land province of a rival, 4
// land behind it; 1-2, 1-3 and 3-4 border.
class AiSea : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(4);
    clearwarmatrix();
    for (int32_t k = 0; k < MAXKINGDOMS; k++) kingdom[k].teamleader = static_cast<int16_t>(k), kingdom[k].god = -1;
    for (int32_t k : {K, FOE}) kingdom[k].controller = CTRL_AI;
    maketype(T_FROG, "Test Frog", 60);
    mondata[T_FROG].flags = MF_AMPHIBIAN;
    maketype(T_FISH, "Test Fish", 60);
    mondata[T_FISH].flags = MF_AQUATIC;
    for (int32_t t : {T_FROG, T_FISH}) {
      mondata[t].mapmove = 2;
      mondata[t].att = mondata[t].def = mondata[t].str = 12;
    }
    setterrain(SEA, TER_SEA);
    setterrain(DEEP, TER_SEA);
    for (int32_t p : {SEA, DEEP}) land[p].owner = land[p].fortowner = K;
    for (int32_t p : {COAST, INLAND}) land[p].owner = land[p].fortowner = FOE;
    link(SEA, DEEP);
    link(SEA, COAST);
    link(COAST, INLAND);
    warmatrix[K][FOE] = 10;
    for (int32_t &g : aigood) g = 0;
    aifixeddef = 1;
    aipathreset();
  }
  // A commander of the type with n troops of the troop type in his first squad.
  static int32_t army(int32_t lnr, int32_t type, int32_t troops, int32_t n) {
    const int32_t c = placecom(type, K, lnr);
    for (int32_t &s : com[c].snr) s = -1;
    const int32_t s = getcomsquad(c, 0);
    for (int32_t i = 0; i < n; i++) setunitsnr(placeunit(troops, K, lnr, 60), s);
    return c;
  }
  static void reset() {
    for (int32_t c = 0; c <= highestcom; c++) com[c].host_order = 0, com[c]._a1 = 0, aigood[c] = 0;
  }
  // How often over the seeds the commander was sent into the province.
  static int32_t attacks(int32_t cnr, int32_t lnr) {
    int32_t n = 0;
    for (int32_t seed = 1; seed <= 60; seed++) {
      reset();
      seedrandom(seed);
      aipathreset();
      ai_attack(K);
      n += com[cnr].host_order == ORD_MOVE && com[cnr]._a1 == lnr;
    }
    return n;
  }
};

TEST_F(AiSea, AmphibiousArmyAttacksTheWeakCoastFromTheSea) {
  const int32_t frogs = army(SEA, T_FROG, T_FROG, 6);
  ASSERT_GT(comstr(frogs), 150);
  EXPECT_GT(attacks(frogs, COAST), 30) << "the undefended coast is taken from the sea";
  // A strong coast is left alone but for the small chance.
  land[COAST].defence2 = 100;
  EXPECT_LT(attacks(frogs, COAST), 10);
}

TEST_F(AiSea, TroopsThatCannotLandStayBehind) {
  const int32_t frogs = army(SEA, T_FROG, T_FROG, 6);
  const int32_t fish = army(SEA, T_FISH, T_FISH, 6);
  // The aquatic army never goes on land, nor does it hold the amphibious one back.
  EXPECT_EQ(attacks(fish, COAST), 0);
  EXPECT_GT(attacks(frogs, COAST), 30);
  // An amphibious leader whose own squad holds a fish cannot land at all.
  setunitsnr(placeunit(T_FISH, K, SEA, 60), com[frogs].snr[0]);
  EXPECT_EQ(attacks(frogs, COAST), 0);
}

TEST_F(AiSea, TheCoastIsABorderWhereTheArmiesCross) {
  land[SEA].owner = land[SEA].fortowner = K;
  gameturn = 50;
  warmatrix[K][FOE] = 0;
  // Only an aquatic army: the coast is no border of the sea nation.
  const int32_t fish = army(SEA, T_FISH, T_FISH, 2);
  EXPECT_EQ(nbrborderlands(K, FOE), 0);
  // An army that can land makes the coastal rival a neighbour to fight.
  army(DEEP, T_FROG, T_FROG, 2);
  EXPECT_EQ(nbrborderlands(K, FOE), 1);
  EXPECT_EQ(declarewar(K), FOE);
  EXPECT_EQ(warmatrix[K][FOE], 10);
  // The land nation without sea-going armies does not count the sea.
  EXPECT_EQ(nbrborderlands(FOE, K), 0);
  (void)fish;
}

TEST_F(AiSea, AmphibiousLeadersInTheSeaTakeOnlyTroopsThatLand) {
  const int32_t frog = placecom(T_FROG, K, SEA);
  for (int32_t &s : com[frog].snr) s = -1;
  const int32_t f1 = placeunit(T_FISH, K, SEA), f2 = placeunit(T_FROG, K, SEA);
  fc(frog);
  EXPECT_LT(unit[f1].snr, 0) << "a fish would keep him in the sea";
  EXPECT_GE(unit[f2].snr, 0);
  // An aquatic leader takes both: he cannot land anyway.
  const int32_t fishlead = placecom(T_FISH, K, SEA);
  for (int32_t &s : com[fishlead].snr) s = -1;
  fc(fishlead);
  EXPECT_GE(unit[f1].snr, 0);
}

// Three small armies of the sea nation's commanders, each busy with an order
// worth a little more than its own attack: none attacks alone.
TEST_F(AiSea, ASeaNationsBusyArmiesAttackTogether) {
  int32_t cs[3];
  for (int32_t &c : cs) c = army(SEA, T_FROG, T_FROG, 2);
  int32_t total = 0;
  for (int32_t c : cs) {
    total += comstr(c);
    ASSERT_LE(comstr(c), 150);
  }
  ASSERT_GT(total, 150);
  auto busyattacks = [&](int32_t capital) {
    kingdom[K].capital = static_cast<int16_t>(capital);
    int32_t n = 0;
    for (int32_t seed = 1; seed <= 60; seed++) {
      reset();
      for (int32_t c : cs) aigood[c] = comstr(c) / 5 + 1;
      seedrandom(seed);
      aipathreset();
      ai_attack(K);
      int32_t sent = 0;
      for (int32_t c : cs) sent += com[c].host_order == ORD_MOVE && com[c]._a1 == COAST;
      if (sent == 0) continue;
      EXPECT_EQ(sent, 3) << "seed " << seed << ": the army goes whole";
      for (int32_t c : cs) EXPECT_GE(aigood[c], total / 5) << "the attack's good holds the order";
      n++;
    }
    return n;
  };
  EXPECT_GT(busyattacks(SEA), 30) << "the sea nation's province army attacks together";
  EXPECT_EQ(busyattacks(COAST), 0) << "a land nation keeps the rule of single armies";
  // A commander busy with something worth more than the whole attack stays.
  kingdom[K].capital = SEA;
  reset();
  for (int32_t c : cs) aigood[c] = comstr(c) / 5 + 1;
  aigood[cs[2]] = 1000;
  int32_t stays = 0;
  for (int32_t seed = 1; seed <= 60; seed++) {
    for (int32_t c : cs) com[c].host_order = 0, com[c]._a1 = 0;
    aigood[cs[0]] = comstr(cs[0]) / 5 + 1, aigood[cs[1]] = comstr(cs[1]) / 5 + 1;
    seedrandom(seed);
    aipathreset();
    ai_attack(K);
    stays += com[cs[2]].host_order != ORD_MOVE;
    if (comstr(cs[0]) + comstr(cs[1]) <= 150) {
      EXPECT_NE(com[cs[0]].host_order, ORD_MOVE);
    }
  }
  EXPECT_EQ(stays, 60);
}

}  // namespace

}  // namespace aisea_test_file
