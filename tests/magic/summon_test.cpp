// Summoning codes, the beings items add, raising a unit to a commander,
// moving an army by magic and items that vanish.
#include <gtest/gtest.h>

#include <utility>

#include "foundation/random.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "game/squadunits.h"
#include "gamedata/monsters.h"
#include "magic/summon.h"
#include "tests/magic/magicfixture.h"

namespace {

class Summon : public MagicTest {};

enum { SK = 7 };  // the summoner's kingdom

}  // namespace

// The same code can give another type depending on land and owner: 410 becomes 833 from cold 2 on,
// but stays 410 at cold 1 or without a land, and 924 becomes 1808 only for owner 8 here. Among the
// negative codes, -1 comes back as -1 when there are no corpses, and an unknown one gives 0.
TEST_F(Summon, CodesBecomeTypes) {
  struct codecase {
    int32_t owner, lnr, cold, corpses, code, want, com;
  } cases[] = {
      {SK, 2, 2, 0, 410, 833, 0},    // water turns to ice in the cold
      {SK, 2, 1, 0, 410, 410, 0},
      {SK, -1, 0, 0, 410, 410, 0},
      {SK, 2, 3, 0, 413, 836, 0},
      {SK, 2, 2, 0, 414, 414, 0},
      {SK, 2, 0, 0, -1, -1, 0},      // no corpses, no dead to raise
      {SK, 2, 0, 0, -500, 0, 0},     // not a code
      {SK, 2, 0, 0, -14, 0, 0},
      {SK, 2, 0, 0, -54321, 0, 0},   // a tag nobody has
      {8, 2, 0, 0, 924, 1808, 0},
      {SK, 2, 0, 0, 924, 924, 0},
      {SK, 2, 0, 0, 182, 182, 1},
      {SK, 2, 0, 0, 1948, 1948, 1},
      {SK, 2, 0, 0, -6, 307, 0},     // a lesser horror: nobody is marked
  };
  for (const codecase &c : cases) {
    // gtest calls SetUp once per test, not per row, so each row asks for its own fresh world.
    SetUp();
    land[2].scales[SC_COLD] = (int16_t)c.cold;
    land[2].corpses[0] = land[2].corpses[1] = (int16_t)c.corpses;
    // A value no row expects, so a dosummon that forgets to write the flag is caught.
    int32_t com = -7;
    EXPECT_EQ(dosummon(c.owner, c.lnr, c.code, &com), c.want) << c.code << " cold " << c.cold;
    EXPECT_EQ(com, c.com) << c.code;
  }
}

TEST_F(Summon, TheDeadRiseAnywhereOrWhereCorpsesLie) {
  highestmon = lastbuiltinmon();
  // A fixed seed makes the random draws the same on every run.
  seedrandom(5);
  // Without a land no corpses are needed, and the flag pointer may be null. In land 2 the same
  // code needs the corpses laid there below.
  EXPECT_GT(dosummon(SK, -1, -1, nullptr), 0);
  land[2].corpses[0] = 5;
  EXPECT_GT(dosummon(SK, 2, -1, nullptr), 0);
  // The random kinds each draw a type.
  for (int32_t code : {-2, -3, -4, -5}) EXPECT_GT(dosummon(SK, 2, code, nullptr), 0) << code;
}

// The two effects carry different amounts, so the result tells which one answered: 3 for the dead,
// 2 for type 259. Names count by whole words, so "Ghoul" matches but "Ghoulish Thing" does not.
TEST_F(Summon, ItemsAddBeingsByTheTypesName) {
  struct bonuscase {
    const char *name;
    int32_t type, want;
  } cases[] = {
      {"Longdead Horseman", 6990, 3}, {"Soulless Warrior", 6990, 3}, {"Ghoul", 6990, 3},
      {"Ghoulish Thing", 6990, 0},    {"Longdea", 6990, 0},          {"Anything", 259, 2},
      {"Anything", -1, 3},            {"Anything", -3, 0},           {"Anything", 6990, 0},
  };
  for (const bonuscase &c : cases) {
    SetUp();
    // Negative types are summoning codes and have no record to name.
    if (c.type > 0) maketype(c.type, c.name, 10);
    int32_t k = placecom(6990, SK, 2);
    giveownfx(com[k].unr, {{365, 3}, {102, 2}});
    EXPECT_EQ(summonbonus(k, c.type), c.want) << c.name << " " << c.type;
  }
}

TEST_F(Summon, AUnitRaisedToACommander) {
  maketype(6990, "Test Soldier", 10);
  int32_t u = placeunit(6990, SK, 2);
  // Put into a squad first, so that the -1 checked below proves the raising took the unit out of
  // it.
  setunitsnr(u, 44);
  int32_t c = Commanderize(u);
  // An ASSERT, because c is used as an index right after.
  ASSERT_GE(c, 0);
  EXPECT_EQ(com[c].unr, u);
  EXPECT_EQ(unit[u].cnr, c);
  EXPECT_EQ(u2c(u), c);
  EXPECT_EQ(unit[u].snr, -1);
  // Raising a unit that already is a commander returns the same index and makes no second one.
  EXPECT_EQ(Commanderize(u), c);
  checklandlists();
  // Only the raised unit lives: the placeholder body is gone.
  int32_t alive = 0;
  // The walk with -1 is not bound to one land: it also finds the unit standing in land 2.
  for (int32_t i = firstlandunit(-1); i >= 0; i = nextlandunit(-1, i)) alive++;
  EXPECT_EQ(alive, 1);
}

// Without force the two soldiers a and d go and the immobile commander and b stay, which counts 2.
// With force all four go, and the count is 3 + 1 = 4.
TEST_F(Summon, TeleportingAnArmyLeavesTheImmobileWithoutForce) {
  struct telecase {
    int32_t force, moved, comstays;
  } cases[] = {{0, 2, 1}, {1, 3, 0}};
  for (const telecase &c : cases) {
    SetUp();
    maketype(6990, "Test Soldier", 10);
    maketype(6991, "Test Statue", 10);
    mondata[6991].flags = MF_IMMOBILE;
    int32_t k = placecom(6991, SK, 2);
    com[k].host_order = 9;
    // Slots 0 and 2 are used on purpose: the squad behind the gap has to travel too.
    com[k].snr[0] = 31;
    com[k].snr[2] = 32;
    int32_t a = placeunit(6990, SK, 2), b = placeunit(6991, SK, 2), d = placeunit(6990, SK, 2);
    // Neither may move: one is in a squad this commander does not lead, the other has the right
    // squad number but stands in another land.
    int32_t other = placeunit(6990, SK, 2), away = placeunit(6990, SK, 3);
    for (auto [u, s] : {std::pair{a, 31}, {b, 31}, {d, 32}, {other, 33}, {away, 31}}) setunitsnr(u, s);
    EXPECT_EQ(telearmy(k, 5, c.force), c.moved + (c.comstays ? 0 : 1)) << c.force;
    // The order is cleared even when the commander himself stays behind.
    EXPECT_EQ(com[k].host_order, 0);
    EXPECT_EQ(unit[com[k].unr].lnr, c.comstays ? 2 : 5);
    EXPECT_EQ(unit[a].lnr, 5);
    EXPECT_EQ(unit[d].lnr, 5);
    EXPECT_EQ(unit[b].lnr, c.force ? 5 : 2);
    EXPECT_EQ(unit[other].lnr, 2);
    EXPECT_EQ(unit[away].lnr, 3);
    checklandlists();
  }
}

// Commanders are searched before the laboratory, and each call removes one copy. The result is the
// commander's index, -2 for the laboratory, or -1 when nothing was found.
TEST_F(Summon, TheFirstCopyOfAnItemVanishes) {
  maketype(6990, "Test Soldier", 10);
  int32_t c1 = placecom(6990, SK, 2), c2 = placecom(6990, SK, 2), c3 = placecom(6990, SK, 2);
  const int16_t ITEM = 17;
  com[c3].items[4] = ITEM;
  com[c2].items[9] = ITEM;
  kingdom[SK].labitems[3] = ITEM;
  com[c1].items[0] = 18;
  EXPECT_EQ(vanishitem(ITEM, 1), c2);
  EXPECT_EQ(com[c2].items[9], 0);
  EXPECT_EQ(com[c3].items[4], ITEM);
  EXPECT_EQ(vanishitem(ITEM, 1), c3);
  EXPECT_EQ(kingdom[SK].labitems[3], ITEM);
  EXPECT_EQ(vanishitem(ITEM, 1), -2);
  EXPECT_EQ(kingdom[SK].labitems[3], 0);
  EXPECT_EQ(vanishitem(ITEM, 1), -1);
  // Item 0 marks an empty slot, so asking for it must not count as a find.
  EXPECT_EQ(vanishitem(0, 0), -1);
  EXPECT_EQ(com[c1].items[0], 18);
}
