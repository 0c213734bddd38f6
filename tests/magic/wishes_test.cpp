// Wishes: the words understood, the question asked again, and what each
// wish grants when the ritual is resolved.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/armies.h"
#include "game/items_fx.h"
#include "game/records_kingdom.h"
#include "game/rules_abilities.h"
#include "game/unitcounts.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "magic/items.h"
#include "magic/ritualchecks.h"
#include "magic/ritualorders.h"
#include "magic/wishes.h"
#include "tests/magic/magicfixture.h"
#include "tests/magic/ritualharness.h"

namespace {

bool wishhas(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// The scripted answers of the question, one per asking.
std::vector<std::string> wishanswers;
size_t wishasked = 0;
int32_t wishscripted(const char *, char *buf, int32_t size) {
  if (wishasked++ >= wishanswers.size()) return 0;
  mystrcpy(buf, wishanswers[wishasked - 1].c_str(), size);
  return 1;
}

class WishRitual : public MagicTest {
 public:
  void SetUp() override {
    MagicTest::SetUp();
    ritualgame();
    highestmon = lastbuiltinmon();
    mage = ritualmage(FIXA, FIXCAPA, P_ASTRAL, 9);
    wishprompt = wishscripted;
    wishasked = 0;
    arenawish = 0;
  }
  void TearDown() override {
    wishanswers.clear();
    MagicTest::TearDown();
  }
  // The report of a wish ritual with this code and amount in the order.
  std::string grant(int32_t code, int32_t amount) {
    const int32_t s = name2spell("Wish");
    orderritual(mage, s, ritualgemcost(mage, s), 0);
    com[mage]._a3 = code;
    com[mage]._a4 = amount;
    hostrituals();
    return ritualmsgs(FIXA);
  }
  int32_t mage = -1;
};

}  // namespace

TEST_F(WishRitual, WordsBecomeCodes) {
  // An item's own name comes before its keywords.
  const int32_t fire = mitemnr("Fire Sword") > 0 ? mitemnr("Fire Sword") : mitemnr("Enchanted Sword");
  int32_t firstnation = -1;
  for (int32_t n = 0; n < NATIONROWS && firstnation < 0; n++)
    if (nationdata[n].name[0]) firstnation = n;
  const int32_t horror = monnr("Thing of Endless Maws");  // a doom horror
  struct wordcase {
    std::string text;
    int32_t code, amount;  // amount -7: left as it was
  } cases[] = {
      {"lot of gold", WISH_GOLD, 3000},
      {"Death", WISH_DEATH, 1},
      {"death to the world", WISH_ARMAGEDDON, -7},
      {"power", WISH_PHYSICAL, -7},
      {"magic power", WISH_MAGIC, -7},
      {"FIRE SWORD", WISH_ITEM, fire},
      {"a sword", WISH_ITEM, mitemnr("Enchanted Sword")},
      {"a great staff", WISH_ITEM, mitemnr("Staff of Storms")},
      {"any weapon", WISH_ITEM, mitemnr("Sword of Sharpness")},
      {"thing of endless maws", WISH_HORROR, horror},
      {"Wolf", WISH_MONSTER, monnr("Wolf")},
      {"kill the god of " + std::string(nationdata[firstnation].name), WISH_GODDEATH, firstnation},
      {"kill the god of nobody", -7, -7},  // no nation: falls through and nothing else fits
      {"eternal fame", WISH_FAME, 500},
      {"huge nation", WISH_PROVINCES, 20},
      {"stop the starving", WISH_FOOD, 1},
      {"blood", WISH_SLAVES, 250},
      {"many vis", WISH_GEMS, 25},
      {"army", WISH_TROOPS, 300},
      {"more peasants", WISH_POPULATION, 1},
      {"arena match", WISH_ARENA, 1},
      {"divine power", WISH_ORVANE, 20},
      {"cancel that", WISH_NOTHING, -7},
      {"copper", WISH_GOLD, 1500},
      {"a horror", WISH_HORROR, -7},
      {"an artefact", WISH_ITEM, -8},  // -8: drawn when the wish is given
      {"some item", WISH_ITEM, -8},
      {"xyzzy", -7, -7},
  };
  for (const wordcase &c : cases) {
    com[mage]._a3 = com[mage]._a4 = -7;
    EXPECT_EQ(wish(mage, c.text.c_str()), c.code == -7 ? -1 : 1) << c.text;
    EXPECT_EQ(com[mage]._a3, c.code) << c.text;
    if (c.amount == -8) {
      EXPECT_GE(com[mage]._a4, 0) << c.text;
    } else {
      EXPECT_EQ(com[mage]._a4, c.amount) << c.text;
    }
  }
  // Something: an item, gold or death, by the draws.
  for (uint32_t seed = 1; seed <= 6; seed++) {
    seedrandom(seed);
    EXPECT_EQ(wish(mage, "whatever"), 1);
    const int32_t code = com[mage]._a3;
    EXPECT_TRUE(code == WISH_ITEM || (code == WISH_GOLD && com[mage]._a4 == 3500) || code == WISH_DEATH) << code;
  }
  EXPECT_EQ(containstext("Lot Of GOLD", "gold"), 1);
  EXPECT_EQ(containstext("go", "gold"), 0);
  EXPECT_EQ(containstext("", ""), 1);
}

TEST_F(WishRitual, TheQuestionIsAskedUntilAWishIsUnderstood) {
  struct askcase {
    std::vector<std::string> answers;
    int32_t result, code;
    size_t asked;
  } cases[] = {
      {{"a lot of gold"}, 1, WISH_GOLD, 1},
      {{"nothing"}, -1, -7, 1},
      {{"xyzzy", "gems"}, 1, WISH_GEMS, 2},
      {{"xyzzy", "nothing"}, -1, -7, 2},
      {{"xyzzy"}, -1, -7, 2},                // the player gives no answer
      {{"the Wolf"}, 1, WISH_MONSTER, 1},    // "the " cut off and tried again
      {{"exit"}, -1, -7, 1},
  };
  for (const askcase &c : cases) {
    wishanswers = c.answers;
    wishasked = 0;
    com[mage]._a3 = -7;
    EXPECT_EQ(askwish(mage), c.result) << c.answers[0];
    EXPECT_EQ(com[mage]._a3, c.code) << c.answers[0];
    EXPECT_EQ(wishasked, c.asked) << c.answers[0];
  }
  // A long answer is cut at the line's length.
  wishanswers.assign(1, std::string(60, 'x') + " gold");
  wishasked = 0;
  EXPECT_EQ(askwish(mage), -1);
  // The order screen asks when the wish is ordered.
  wishanswers = {"a lot of gold"};
  wishasked = 0;
  ritanswers a{0, 0};
  EXPECT_EQ(castrit(mage, name2spell("Wish"), 1, a), 1);
  EXPECT_EQ(com[mage]._a3, WISH_GOLD);
  EXPECT_EQ(com[mage]._a4, 3000);
}

TEST_F(WishRitual, WishesAreGranted) {
  // Gold, gems, slaves, troops, fame and the arena.
  const int32_t gold = kingdom[FIXA].gold;
  grant(WISH_GOLD, 3000);
  EXPECT_EQ(kingdom[FIXA].gold, gold + 3000);
  SetUp();
  const int16_t fire = kingdom[FIXA].gems[P_FIRE], blood = kingdom[FIXA].gems[P_BLOOD];
  grant(WISH_GEMS, 25);
  EXPECT_EQ(kingdom[FIXA].gems[P_FIRE], fire + 25);
  EXPECT_EQ(kingdom[FIXA].gems[P_BLOOD], blood);
  SetUp();
  EXPECT_TRUE(wishhas(grant(WISH_TROOPS, 300), "Suddenly an army of 300 militias appeared in the laboratory."));
  EXPECT_EQ(mc(30, FIXCAPA, FIXA, 1, 0), 300);
  SetUp();
  grant(WISH_ARENA, 1);
  EXPECT_EQ(arenawish, 1);
  SetUp();
  EXPECT_TRUE(wishhas(grant(WISH_FOOD, 1), "filled with large cauldrons and wine bags"));
  int32_t pots = 0;
  for (int16_t it : kingdom[FIXA].labitems) pots += it == mitemnr("Endless Bag of Wine") || it == mitemnr("Enormous Cauldron of Broth");
  EXPECT_EQ(pots, 7);
  // An item carried by another is taken from him.
  SetUp();
  const int32_t staff = mitemnr("Staff of Storms");
  ASSERT_GT(staff, 0);
  com[FIXGODC].items[15] = (int16_t)staff;
  grant(WISH_ITEM, staff);
  bool held = false, taken = true;
  for (int16_t it : com[mage].items) held |= it == staff;
  for (int16_t it : com[FIXGODC].items) taken &= it != staff;
  EXPECT_TRUE(held);
  EXPECT_TRUE(taken);
  EXPECT_TRUE(wishhas(ritualmsgs(FIXC), "disappeared in a puff of smoke"));
  // With every slot of its kind full the first gives way, to the laboratory
  // where he stands in his own.
  SetUp();
  land[FIXCAPA].lab = 1;
  land[FIXCAPA].fortowner = FIXA;
  const int32_t charm = 4, wine = mitemnr("Endless Bag of Wine");
  int32_t charms = 0;
  while (getitem(mage, charm) >= 0) charms++;
  ASSERT_GT(charms, 0);
  grant(WISH_ITEM, wine);
  int32_t carried = 0, wines = 0, inlab = 0;
  for (int16_t it : com[mage].items) carried += it == charm, wines += it == wine;
  for (int16_t it : kingdom[FIXA].labitems) inlab += it == charm;
  EXPECT_EQ(wines, 1);
  EXPECT_EQ(carried, charms - 1);
  EXPECT_EQ(inlab, 1);
  // The death of another nation's god is told to that nation.
  SetUp();
  const std::string r = grant(WISH_GODDEATH, FIXC);
  EXPECT_TRUE(wishhas(r, "the god of " + std::string(nationdata[FIXC].name) + " was hit by a giant thunder bolt")) << r;
  EXPECT_TRUE(wishhas(ritualmsgs(FIXC), "was hit by a giant thunder bolt"));
}

TEST_F(WishRitual, ArmageddonShakesEveryProvince) {
  land[3].population = 25;
  land[4].population = 9;
  grant(WISH_ARMAGEDDON, 0);
  EXPECT_EQ(land[3].population, 20);
  EXPECT_EQ(land[4].population, 7);
  EXPECT_TRUE(wishhas(ritualmsgs(FIXB), "The entire earth trembled"));
}

TEST_F(WishRitual, AnOrderNoWordCouldGiveGrantsNothing) {
  struct hostilecase {
    int32_t code, amount;
  } cases[] = {{WISH_ITEM, 1000}, {WISH_ITEM, -5}, {WISH_ITEM, 200},      {WISH_TROOPS, 1000000},
               {WISH_GOLD, 2000000000}, {WISH_MONSTER, 7000}, {WISH_GODDEATH, 250}, {WISH_GEMS, 30000},
               {WISH_FAME, -30000}, {9999, 1}, {10019, 1}};
  // Each does nothing, so one game serves them all.
  for (const hostilecase &c : cases) {
    const int32_t units = highestunit, gold = kingdom[FIXA].gold;
    const int16_t gems = kingdom[FIXA].gems[P_FIRE];
    grant(c.code, c.amount);
    EXPECT_EQ(highestunit, units) << c.code << " " << c.amount;
    EXPECT_EQ(kingdom[FIXA].gold, gold) << c.code;
    EXPECT_EQ(kingdom[FIXA].gems[P_FIRE], gems) << c.code;
  }
  // Nobody to take people from: the population wish does nothing.
  SetUp();
  for (int32_t p = 1; p <= landcount; p++) land[p].population = 10;
  std::vector<int16_t> pops;
  for (int32_t p = 1; p <= landcount; p++) pops.push_back(land[p].population);
  grant(WISH_POPULATION, 1);
  for (int32_t p = 1; p <= landcount; p++) EXPECT_EQ(land[p].population, pops[p - 1]) << p;
}
