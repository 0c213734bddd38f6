// What the items a commander carries do to him and his province each month.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/random.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "host/phases.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgames.h"

namespace magicitems_test_file {
namespace {

constexpr int32_t PROV = 12;  // an independent province
// Test items in deleted rows of the table.
enum { GEMMAKER = 301, PLAIN1, PLAIN2, PLAIN3, CURSE, GEMS5, VANISHER, VOIDLOSS, CARRIER, POLYBAD };
enum { UNDEADTYPE = 6986, LIFELESS, BIGTYPE };

void testitem(int32_t row, const char *name, int32_t code, int32_t value) {
  itemrow &it = itemdata[row];
  memset(&it, 0, sizeof it);
  snprintf(it.name, sizeof it.name, "%s", name);
  it.constlevel = 1;
  it.secondarypath = 255;
  it.type = 8;
  it.fxid[0] = static_cast<uint16_t>(code);
  it.fxval[0] = value;
}

class ItemEffects : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    ASSERT_TRUE(maketestgame("economy"));
    testitem(GEMMAKER, "Fire Stone", 30, 1);
    testitem(PLAIN1, "Plain Ring", 0, 0);
    testitem(PLAIN2, "Plain Band", 0, 0);
    testitem(PLAIN3, "Plain Chain", 0, 0);
    testitem(CURSE, "Wolf Pelt", 123, 100);
    testitem(GEMS5, "Fire Heart", 30, 5);
    testitem(VANISHER, "Vanishing Cap", 264, 100);
    testitem(VOIDLOSS, "Void Key", 311, 100);
    testitem(CARRIER, "Plague Rag", 124, 60);
    testitem(POLYBAD, "Broken Wand", 257, 9000);
    hosttesttype(UNDEADTYPE, "Test Wight", 0x20).size = 2;
    hosttesttype(LIFELESS, "Test Statue", 0x40000000).size = 2;
    hosttesttype(BIGTYPE, "Test Ogre", 0).size = 4;
    troop = unit[2].mnr;
    leader = unit[1].mnr;
    clearmsgs();
    seedrandom(31337);
  }
  int32_t bearer(int32_t lnr, std::initializer_list<int32_t> items, int32_t troops = 0) {
    const int32_t c = popgang(troop, leader, troops, FIXA, lnr);
    EXPECT_GE(c, 0);
    memset(com[c].items, 0, sizeof com[c].items);
    memset(com[c].gems, 0, sizeof com[c].gems);
    int32_t s = 0;
    for (int32_t it : items) com[c].items[s++] = static_cast<int16_t>(it);
    return c;
  }
  int32_t troop = 0, leader = 0;
};

TEST_F(ItemEffects, CopiesCountOnceUnlessThreeOtherItemsCameBetween) {
  struct {
    std::initializer_list<int32_t> items;
    int32_t gems;
  } cases[] = {
      {{GEMMAKER, GEMMAKER, GEMMAKER, GEMMAKER}, 1},
      {{GEMMAKER, PLAIN1, PLAIN2, PLAIN3, GEMMAKER}, 2},
      {{GEMMAKER, PLAIN1, PLAIN2, GEMMAKER}, 1},
      {{GEMMAKER, 0, 0, PLAIN1, PLAIN2, PLAIN3, 0, GEMMAKER}, 2},  // empty slots do not count
  };
  for (const auto &k : cases) {
    const int32_t c = bearer(PROV, k.items);
    host_magicitems();
    EXPECT_EQ(com[c].gems[P_FIRE], k.gems);
    setunithp(com[c].unr, 0);
  }
}

TEST_F(ItemEffects, GemsStopAtThirty) {
  const int32_t c = bearer(PROV, {GEMS5});
  com[c].gems[P_FIRE] = 27;
  host_magicitems();
  EXPECT_EQ(com[c].gems[P_FIRE], 30);
  com[c].gems[P_FIRE] = 0;
  com[c].gems[P_WATER] = 20;
  com[c].gems[P_DEATH] = 10;
  host_magicitems();
  EXPECT_EQ(com[c].gems[P_FIRE], 0) << "no gems while 30 are carried in all";
}

TEST_F(ItemEffects, TheWerewolfCurseSparesTheDeadTheLifelessAndTheLarge) {
  struct {
    int32_t type;
    bool turns;
  } cases[] = {{-1, true}, {UNDEADTYPE, false}, {LIFELESS, false}, {BIGTYPE, false}};
  for (const auto &k : cases) {
    SCOPED_TRACE(k.type);
    const int32_t c = bearer(PROV, {CURSE});
    if (k.type > 0) setunitmnr(com[c].unr, k.type);
    const int32_t before = unit[com[c].unr].mnr;
    host_magicitems();
    EXPECT_EQ(unit[com[c].unr].mnr, k.turns ? 399 : before);
    if (k.turns) {
      EXPECT_LE(unit[com[c].unr].hp, mondata[399].hp);
    }
    setunithp(com[c].unr, 0);
  }
}

TEST_F(ItemEffects, ADiseaseCarrierAtHomeInfectsNobody) {
  struct {
    int32_t lnr;
    bool infects;
  } cases[] = {{FIXCAPA, false}, {PROV, true}};
  for (const auto &k : cases) {
    SCOPED_TRACE(k.lnr);
    ASSERT_TRUE(maketestgame("economy"));
    clearmsgs();
    popgang(troop, leader, 20, FIXB, k.lnr);
    bearer(k.lnr, {CARRIER});
    land[k.lnr].population = 1000;
    land[k.lnr].unrest = 0;
    int32_t ill = 0;
    for (int32_t u = firstlandunit(k.lnr); u >= 0; u = nextlandunit(k.lnr, u)) unit[u].aff &= ~AFF_DISEASED;
    host_magicitems();
    for (int32_t u = firstlandunit(k.lnr); u >= 0; u = nextlandunit(k.lnr, u)) ill += (unit[u].aff & AFF_DISEASED) ? 1 : 0;
    EXPECT_EQ(ill > 0, k.infects);
    EXPECT_EQ(land[k.lnr].population, 700) << "30 in 100 die (the population counts tens)";
    EXPECT_GT(land[k.lnr].unrest, 0);
    if (!k.infects) {
      EXPECT_NE(msgtexts(FIXA).find("A very deadly disease is spreading in"), std::string::npos);
      EXPECT_NE(msgtexts(FIXA).find("3000 people have died."), std::string::npos);
    }
  }
}

// Once the bearer is dead or gone, his other items and his type do nothing
// more, neither to him nor to the province he left.
TEST_F(ItemEffects, NothingActsAfterTheBearerIsGone) {
  struct {
    int32_t first;
  } cases[] = {{VANISHER}, {VOIDLOSS}};
  for (const auto &k : cases) {
    SCOPED_TRACE(k.first);
    land[PROV].population = 1000;
    const int32_t c = bearer(PROV, {k.first, GEMS5, CARRIER}, 3);
    host_magicitems();
    EXPECT_TRUE(unit[com[c].unr].hp <= 0 || unit[com[c].unr].lnr == -11);
    int32_t following = 0;
    for (int32_t u = firstlandunit(PROV); u >= 0; u = nextlandunit(PROV, u)) following += unit[u].snr != -1;
    EXPECT_EQ(following, 0) << "his troops stay behind, without a leader";
    EXPECT_EQ(com[c].gems[P_FIRE], 0);
    EXPECT_EQ(land[PROV].population, 1000);
    setunithp(com[c].unr, 0);
  }
  EXPECT_NE(msgtexts(FIXA).find("was nowhere to be found."), std::string::npos);
  EXPECT_NE(msgtexts(FIXA).find("was lost in time and space."), std::string::npos);
}

TEST_F(ItemEffects, APolymorphIntoATypeOutsideTheTableIsSkipped) {
  const int32_t c = bearer(PROV, {POLYBAD});
  const int32_t before = unit[com[c].unr].mnr;
  clearlog();
  for (int32_t month = 0; month < 150; month++) host_magicitems();
  EXPECT_EQ(unit[com[c].unr].mnr, before);
  EXPECT_NE(readlog().find("into bad type 9000: skipped"), std::string::npos);
}

}  // namespace
}  // namespace magicitems_test_file
