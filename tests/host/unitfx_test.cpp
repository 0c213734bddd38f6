// Units that stir up and eat their province, the traps and treasures of
// ruins, and healers curing their companions.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "foundation/random.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_predicates.h"
#include "game/unitfx.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "host/phases.h"
#include "host/ruins.h"
#include "host/unitfxphase.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgames.h"

namespace unitfx_test_file {
namespace {

// Runs the host's monthly unit effects, ruin searches and disease cures on a generated game and
// checks what they leave in the shared records. Each test gets a new game, puts one or two gangs
// in a province, writes effects, population, items or afflictions straight into the global tables
// and calls the host function under test. Results are read back from the same tables and from the
// message that a ruin search fills in. Random outcomes are checked over many rounds, with the
// changed records reset or cleared in between.
constexpr int32_t PROV = 12;  // an independent province
constexpr uint64_t CRAVING = 1ull << 33;

class UnitEffects : public testing::Test {
 protected:
  // The troop and leader types are copied from units 2 and 1 of the generated game, so popgang
  // must not run before the game exists. The fixed seed keeps the counts over hundreds of random
  // rounds repeatable.
  void SetUp() override {
    hostsetup();
    ASSERT_TRUE(maketestgame("economy"));
    troop = unit[2].mnr;
    leader = unit[1].mnr;
    clearmsgs();
    seedrandom(4242);
  }
  // Returns the commander's index, not the unit's, so callers go through com[c].unr to reach the
  // unit. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
  // returns a value.
  int32_t lone(int32_t lnr) {
    const int32_t c = popgang(troop, leader, 0, FIXA, lnr);
    EXPECT_GE(c, 0);
    return c;
  }
  std::string text(int32_t m) const { return m >= 0 ? msg[m].text : ""; }
  int32_t troop = 0, leader = 0;
};

// Effect values are tenths of a point. In the table the remainder is dropped: 25 adds 2 and -15
// takes 1. Unrest also stays within 0 and 500, so 499 with 25 ends at 500 and 0 with -15 stays 0.
TEST_F(UnitEffects, UnrestByTenthsAndTheChanceOfTheLastTenth) {
  const int32_t u = com[lone(PROV)].unr;
  struct {
    int32_t fx, before, after;
  } exact[] = {{25, 100, 102}, {-15, 100, 99}, {-15, 0, 0}, {25, 499, 500}, {0, 100, 100}};
  for (const auto &k : exact) {
    SCOPED_TRACE(k.fx);
    // Each row overwrites slot 0 of the same unit, so the effects do not add up. The row with
    // value 0 clears the id as well and tests a unit without the effect.
    unit[u].fxid[0] = k.fx ? FX_UNREST : 0;
    unit[u].fxval[0] = static_cast<int16_t>(k.fx);
    land[PROV].unrest = static_cast<int16_t>(k.before);
    host_unitfx();
    EXPECT_EQ(land[PROV].unrest, k.after);
  }
  unit[u].fxid[0] = FX_UNREST;
  unit[u].fxval[0] = 5;
  int32_t raised = 0;
  for (int32_t i = 0; i < 400; i++) {
    // Unrest is put back to 100 each month, so the difference added to raised is 0 or 1. A value
    // of 5 is half a point: about 200 of the 400 months should add one, and the bounds leave 50 on
    // either side.
    land[PROV].unrest = 100;
    host_unitfx();
    ASSERT_TRUE(land[PROV].unrest == 100 || land[PROV].unrest == 101);
    raised += land[PROV].unrest - 100;
  }
  EXPECT_GT(raised, 150) << "about half of the months";
  EXPECT_LT(raised, 250);
}

TEST_F(UnitEffects, EatersEatWhatThereIsAndTheCravingWithoutPeopleAfflicts) {
  const int32_t u = com[lone(PROV)].unr;
  addunitfx(u, FX_EATPEOPLE, 2, 1);
  land[PROV].population = 100;
  land[PROV].corpses[0] = 0;
  host_unitfx();
  EXPECT_EQ(land[PROV].population, 98);
  EXPECT_EQ(land[PROV].corpses[0], 1) << "half of the eaten become corpses";
  // The craving comes on top of the effect already there: 2 and 3 make 5 eaten, which takes the
  // population from 98 to 93.
  unit[u].aff |= CRAVING;
  host_unitfx();
  EXPECT_EQ(land[PROV].population, 93) << "the craving eats three more";
  land[PROV].population = 1;
  host_unitfx();
  EXPECT_EQ(land[PROV].population, 0) << "no more than there are";

  int32_t afflictions = shapekind(u);
  // With nobody left to eat, the unit itself pays. A new affliction may show in shapekind or in
  // the values of effects 600 and 602, so the sum of the three is carried from month to month and
  // has to grow each time.
  for (int32_t month = 0; month < 3; month++) {
    host_unitfx();
    EXPECT_EQ(land[PROV].population, 0);
    EXPECT_GT(shapekind(u) + getownfx(u, 600) + getownfx(u, 602), afflictions) << "a new affliction every month";
    afflictions = shapekind(u) + getownfx(u, 600) + getownfx(u, 602);
  }
}

TEST_F(UnitEffects, TrapsOfALowLevelAndNoTrapAtLevelZero) {
  const int32_t c = lone(PROV);
  // Both the type and the unit get 20000 hit points, so that the finder outlives forty traps in a
  // row.
  hosttesttype(6982, "Tough Explorer", 0).hp = 20000;
  setunitmnr(com[c].unr, 6982);
  setunithp(com[c].unr, 20000);
  std::set<std::string> seen;
  for (int32_t i = 0; i < 40; i++) {
    const int32_t m = newmsg(-1, FIXA, MSG_GENERAL, 0);
    h_rndt(c, 1, m);
    const std::string t = text(m);
    // Cutting the text before the verb leaves the name of the trap. A text with neither verb is
    // kept whole, since substr takes npos as the full length, and would then spoil the comparison
    // of the sets.
    seen.insert(t.substr(0, t.find(" shot") != std::string::npos ? t.find(" shot") : t.find(" swiped")));
    clearmsgs();
  }
  EXPECT_EQ(seen, (std::set<std::string>{"A crossbow bolt", "A sword"})) << "only the traps of level 1";
  const int32_t m = newmsg(-1, FIXA, MSG_GENERAL, 0);
  const int32_t hp = unit[com[c].unr].hp;
  h_rndt(c, 0, m);
  EXPECT_EQ(text(m), "");
  EXPECT_EQ(unit[com[c].unr].hp, hp);
}

TEST_F(UnitEffects, TreasuresByLevel) {
  const int32_t c = lone(PROV);
  for (int32_t i = 0; i < 60; i++) {
    const int32_t m = newmsg(-1, FIXA, MSG_GENERAL, 0);
    const int32_t gold = h_rndt2(c, 0, m);
    ASSERT_GE(gold, 1) << "a level-0 ruin holds small gold only";
    EXPECT_NE(text(m).find("found treasures worth"), std::string::npos);
    clearmsgs();
  }
  std::set<int32_t> levels;
  int32_t bigfinds = 0;
  for (int32_t i = 0; i < 400; i++) {
    // The slots are emptied before each search, so an item seen afterwards comes from this search
    // and earlier finds take up no room.
    memset(com[c].items, 0, sizeof com[c].items);
    const int32_t m = newmsg(-1, FIXA, MSG_GENERAL, 0);
    const int32_t gold = h_rndt2(c, 9, m);
    if (gold > 60) bigfinds++;
    for (int16_t it : com[c].items)
      if (it > 0) levels.insert(itemdata[it].constlevel);
    // The return value is the gold found, so zero must mean that the find was an item, and the
    // message has to say so.
    if (gold == 0) {
      EXPECT_NE(text(m).find("magic item"), std::string::npos) << text(m);
    }
    clearmsgs();
  }
  EXPECT_EQ(levels, (std::set<int32_t>{0, 1, 2, 3, 4})) << "level 9 yields items of every level";
  EXPECT_GT(bigfinds, 0) << "and the great gold finds";
}

TEST_F(UnitEffects, AnItemTheFinderCannotCarryIsToldSo) {
  const int32_t c = lone(PROV);
  const int32_t u = com[c].unr;
  const int32_t noitems = 6981;
  hosttesttype(noitems, "Handless Explorer", 0x10000000);
  setunitmnr(u, noitems);
  bool told = false;
  // A search at level 9 may also yield gold, so it is repeated until an item has been refused, at
  // most 200 times. Until then no search without gold may claim a plain find.
  for (int32_t i = 0; i < 200 && !told; i++) {
    const int32_t m = newmsg(-1, FIXA, MSG_GENERAL, 0);
    if (h_rndt2(c, 9, m) == 0) {
      EXPECT_EQ(text(m).find("found a magic item."), std::string::npos) << text(m);
      told = text(m).find("could not carry it") != std::string::npos;
    }
    clearmsgs();
  }
  EXPECT_TRUE(told);
  for (int16_t it : com[c].items) EXPECT_EQ(it, 0);
}

TEST_F(UnitEffects, CuresAmongTheOwnersUnits) {
  // Six troops and their leader make seven units for A, and two troops and a leader make three for
  // B. The assertion on ten ill units makes sure that nobody else stands in the province, as the
  // counts below depend on it.
  const int32_t c = popgang(troop, leader, 6, FIXA, PROV);
  const int32_t foreign = popgang(troop, leader, 2, FIXB, PROV);
  int32_t ill = 0;
  for (int32_t u = firstlandunit(PROV); u >= 0; u = nextlandunit(PROV, u)) {
    unit[u].aff |= AFF_DISEASED;
    ill++;
  }
  ASSERT_EQ(ill, 10);
  // The grinder's cures add death gems to its commander. Starting from 29, three cures would pass
  // the limit, so the store must stop at 30.
  com[c].gems[P_DEATH] = 29;
  EXPECT_EQ(curedisease(com[c].unr, PROV, FIXA, CURE_GRINDER, 3), 3);
  EXPECT_EQ(com[c].gems[P_DEATH], 30) << "at most 30 carried";
  EXPECT_EQ(curedisease(com[c].unr, PROV, FIXA, CURE_DISEASE, 10), 4) << "the rest of A's seven";
  int32_t stillill = 0;
  for (int32_t u = firstlandunit(PROV); u >= 0; u = nextlandunit(PROV, u)) stillill += (unit[u].aff & AFF_DISEASED) ? 1 : 0;
  EXPECT_EQ(stillill, 3) << "B's units are not A's to cure";
  // B still has three ill units here, so each zero comes from the argument: no province, no owner,
  // or a quota of none.
  EXPECT_EQ(curedisease(com[foreign].unr, -1, FIXB, CURE_DISEASE, 5), 0);
  EXPECT_EQ(curedisease(com[foreign].unr, PROV, -1, CURE_DISEASE, 5), 0);
  EXPECT_EQ(curedisease(com[foreign].unr, PROV, FIXB, CURE_DISEASE, 0), 0);
}

}  // namespace
}  // namespace unitfx_test_file
