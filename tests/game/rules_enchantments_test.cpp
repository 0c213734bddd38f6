// Creating and finding enchantments.
#include <gtest/gtest.h>
#include <string>
#include "foundation/fatal.h"
#include "game/enchantments.h"
#include "game/records_ench.h"
#include "game/records_unit.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace rules_enchantments_test_file {

namespace {

// Checks how a new enchantment is stored in the ench table and how it is found again. A kind of 0
// marks a free record; highestench stays put when a lower record is freed, so a search must step
// over such gaps.
enum { T = 6920 };

class Enchantments : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(10);
    maketype(T, "Test Sorcerer", 10);
  }
};

TEST_F(Enchantments, NewEnchantmentStartsFromItsArguments) {
  int32_t caster = placeunit(T, 7, 3);
  int32_t e = newench(41, -1, caster, 1000);
  ASSERT_EQ(e, 0);
  const enchrec &r = ench[e];
  EXPECT_EQ(r.kind, 41);
  EXPECT_EQ(r.elnr, -1);
  EXPECT_EQ(r.caster, caster);
  EXPECT_EQ(r.eowner, 7);
  EXPECT_EQ(r.strength, 1000);
  EXPECT_EQ(r.spell, 0);
  EXPECT_EQ(r.eaux1, 0);
  EXPECT_EQ(r.eaux2, -1);
  EXPECT_EQ(highestench, 0);
  // Without a caster there is no unit to take the owner from, so it is -1.
  EXPECT_EQ(ench[newench(38, 0, -1, 1)].eowner, -1);
  EXPECT_EQ(readlog(), "newench 41\nnewench 38\n");
}

TEST_F(Enchantments, FullTableRefusesAndAFreedSlotIsReused) {
  for (int32_t i = 0; i < MAXENCH; i++) ASSERT_EQ(newench(5, 3, -1, 2), i);
  dbgreset();
  EXPECT_EQ(newench(6, 3, -1, 2), -1);
  EXPECT_EQ(readlog(), "newench 6\n*** Warning: out of ench\n");
  EXPECT_EQ(highestench, MAXENCH - 1);
  // Clearing the kind is enough to free the record, and the next call takes exactly this slot.
  ench[120].kind = 0;
  EXPECT_EQ(newench(6, 3, -1, 2), 120);
  EXPECT_EQ(ench[120].kind, 6);
}

TEST_F(Enchantments, TargetMatchesExactly) {
  // The records land in slots 0 to 3. In a search, -1 as kind or owner matches anything, but -1 as
  // target matches just records whose target is -1.
  addench(9, 5, 7);
  addench(9, -1, 8);
  addench(3, 5, 8);
  addench(9, 5, 8);
  EXPECT_EQ(findench(9, -1, -1), 1) << "global ones only";
  EXPECT_EQ(findench(9, 5, -1), 0);
  EXPECT_EQ(findench(-1, 5, -1), 0);
  EXPECT_EQ(findench(9, 5, 8), 3);
  EXPECT_EQ(findench(-1, 5, 8), 2);
  EXPECT_EQ(findench(9, 6, -1), -1);
  ench[0].kind = 0;
  EXPECT_EQ(findench(-1, 5, -1), 2) << "a freed record below the highest is skipped";
}

}  // namespace

}  // namespace rules_enchantments_test_file
