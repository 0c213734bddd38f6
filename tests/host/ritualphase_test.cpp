// The ritual phase on the shipped test game: who may cast, what a monthly
// ritual costs and when it ends, rituals granted by items, and the remote
// battles the rituals start.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/random.h"
#include "game/armies.h"
#include "game/checkgame.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "gamedata/items.h"
#include "gamedata/spells.h"
#include "host/phases.h"
#include "host/provbattle.h"
#include "host/ritualphase.h"
#include "magic/ritualorders.h"
#include "magic/spells.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgames.h"

namespace ritualphasetest {

uint32_t ritclock() { return 313131; }

constexpr int32_t NATURE = 6;
constexpr int32_t TARGET = 11;  // C's, three steps from A's capital
constexpr int32_t HORNROW = 1;  // an item row the tests lend the wolf ritual

bool has(const std::string &s, const char *part) { return s.find(part) != std::string::npos; }

class RitualPhase : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    ASSERT_TRUE(maketestgame("economy"));
    beginhostbattles();
    randomclock = ritclock;
    wolves = name2spell("Send the Wolf Pack");
    for (int32_t g = 0; g < NGEMS; g++) kingdom[FIXA].gems[g] = 100;
    memcpy(savedspell, itemdata[HORNROW].spell, sizeof savedspell);
    seedrandom(5);
  }
  void TearDown() override {
    randomclock = saved;
    memcpy(itemdata[HORNROW].spell, savedspell, sizeof savedspell);
  }
  // A mage of A in its capital with the nature level.
  static int32_t mage(int32_t level) {
    const int32_t c = popgang(0, unit[com[ECOMAGEA].unr].mnr, 0, FIXA, FIXCAPA);
    memset(com[c].paths, 0, sizeof com[c].paths);
    com[c].paths[NATURE] = static_cast<uint8_t>(level);
    return c;
  }
  static void order(int32_t c, int32_t o, int32_t spell, int32_t gems, int32_t target) {
    com[c].host_order = static_cast<uint8_t>(o);
    com[c]._a1 = spell;
    com[c]._a2 = gems;
    com[c]._a3 = target;
  }
  static void hornfor(int32_t c) {
    snprintf(itemdata[HORNROW].spell, sizeof itemdata[HORNROW].spell, "%s", "Send the Wolf Pack");
    com[c].items[15] = HORNROW;
  }
  static void phase() {
    host_cast();
    checkgame(100);
  }
  int32_t wolves = 0;
  char savedspell[sizeof itemdata[0].spell] = {};
  uint32_t (*saved)() = randomclock;
};

TEST_F(RitualPhase, TwoRemoteAttacksOnOneProvinceAreTwoBattles) {
  addtospellbook(wolves, FIXA);
  for (int32_t i = 0; i < 2; i++) order(mage(3), ORDER_RITUAL, wolves, 15, TARGET);
  phase();
  EXPECT_EQ(lastspellbattles, 2);
  const std::string log = readlog();
  size_t n = 0;
  for (size_t at = log.find("Resolve spell battle 11 "); at != std::string::npos;
       at = log.find("Resolve spell battle 11 ", at + 1))
    n++;
  EXPECT_GE(n, 2u) << "each entry is fought until no battle is left";
  EXPECT_EQ(firstlandunit(0), -1);
}

TEST_F(RitualPhase, AnItemRitualNeedsNoResearch) {
  const int32_t c = mage(0);
  order(c, ORDER_RITUAL, wolves, 0, TARGET);
  phase();
  EXPECT_TRUE(has(readlog(), "Trying to cast a non researched spell (Send the Wolf Pack)"));
  EXPECT_EQ(com[c].host_order, 0);
  EXPECT_EQ(lastspellbattles, 0);

  SetUp();
  const int32_t d = mage(0);  // no level either: the item casts
  hornfor(d);
  order(d, ORDER_RITUAL, wolves, 0, TARGET);
  phase();
  EXPECT_TRUE(has(readlog(), "is casting spell")) << readlog();
  EXPECT_EQ(lastspellbattles, 1);
}

TEST_F(RitualPhase, PutGemsNeedThePathLevelsAndNoGemsSkipTheTest) {
  const int32_t c = mage(0);
  hornfor(c);
  order(c, ORDER_RITUAL, wolves, 5, TARGET);
  phase();
  EXPECT_TRUE(has(readlog(), " is too low level"));
  EXPECT_EQ(lastspellbattles, 0);
}

// The monthly order: paid in advance from the treasury while it can be,
// free when an item grants it, ended when the gems or the level are gone.
TEST_F(RitualPhase, AMonthlyRitualIsPaidForTheNextMonthOrEnds) {
  struct monthcase {
    int32_t stock, put, level;
    bool horn;
    int32_t order, left;  // after the phase
  } table[] = {
      {40, 15, 3, false, ORDER_MONTHLYRITUAL, 25},
      {10, 15, 3, false, 0, 10},       // the treasury cannot pay: the last cast
      {40, -5, 3, false, ORDER_MONTHLYRITUAL, 40},  // a negative sum is no gain
      {40, 15, 1, false, 0, 40},       // the caster lost his level
      {0, 15, 0, true, ORDER_MONTHLYRITUAL, 0},   // the item pays
  };
  for (const monthcase &m : table) {
    SetUp();
    addtospellbook(wolves, FIXA);
    kingdom[FIXA].gems[NATURE] = static_cast<int16_t>(m.stock);
    const int32_t c = mage(m.level);
    if (m.horn) hornfor(c);
    order(c, ORDER_MONTHLYRITUAL, wolves, m.put, TARGET);
    phase();
    EXPECT_EQ(com[c].host_order, m.order) << m.stock << " " << m.put << " " << m.level;
    EXPECT_EQ(kingdom[FIXA].gems[NATURE], m.left) << m.stock << " " << m.put;
  }
}

TEST_F(RitualPhase, AMonthlyRitualThatKillsItsCasterEndsUnpaid) {
  const int32_t last = name2spell("Last Sacrifice");
  addtospellbook(last, FIXA);
  const int32_t c = mage(0);
  com[c].paths[7] = 3;
  const int32_t body = com[c].unr;
  setunitmnr(body, unit[2].mnr);  // a plain body that stays dead
  setunithp(body, 1);
  order(c, ORDER_MONTHLYRITUAL, last, 5, 0);
  phase();
  ASSERT_LE(unit[body].hp, 0) << com[c].unr << " " << body;
  EXPECT_EQ(com[c].host_order, 0);
  EXPECT_EQ(kingdom[FIXA].gems[7], 100);
}

TEST_F(RitualPhase, AMonthlyScryingTakesANewTargetOrEnds) {
  const int32_t seek = name2spell("Seek Hidden Sites");
  addtospellbook(seek, FIXA);
  const int32_t c = mage(0);
  com[c].paths[4] = 3;
  order(c, ORDER_MONTHLYRITUAL, seek, 10, 2);
  phase();
  EXPECT_EQ(com[c].host_order == ORDER_MONTHLYRITUAL, com[c]._a3 > 0) << com[c]._a3;
  EXPECT_TRUE(has(readlog(), "monthly"));
}

TEST_F(RitualPhase, ABattleInNoProvinceIsNotFought) {
  addtospellbook(wolves, FIXA);
  order(mage(3), ORDER_RITUAL, wolves, 15, 3000);
  phase();
  EXPECT_EQ(lastspellbattles, 1);
  EXPECT_TRUE(has(readlog(), "spell battle in province 3000 is not fought"));
}

TEST_F(RitualPhase, TheDeadAndTheHomelessDoNotCast) {
  addtospellbook(wolves, FIXA);
  const int32_t dead = mage(3), lost = mage(3);
  order(dead, ORDER_RITUAL, wolves, 15, TARGET);
  order(lost, ORDER_MONTHLYRITUAL, wolves, 15, TARGET);
  setunithp(com[dead].unr, 0);
  setunitlnr(com[lost].unr, -1);
  phase();
  EXPECT_EQ(lastspellbattles, 0);
  EXPECT_EQ(com[lost].host_order, 0) << "off the map the order ends without payment";
  EXPECT_EQ(kingdom[FIXA].gems[NATURE], 100);
}

}  // namespace ritualphasetest
