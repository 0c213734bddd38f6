// Counting, finding by team and sustaining enchantments, and the spell that
// names a battle enchantment.
#include <gtest/gtest.h>
#include "foundation/strings.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "gamedata/spells.h"
#include "magic/enchantments.h"
#include "magic/spells.h"
#include "tests/magic/magicfixture.h"

namespace {

enum { MAGE = 6950, A = 5, B = 6, C = 7 };

class Enchantments : public MagicTest {
 protected:
  void SetUp() override {
    MagicTest::SetUp();
    maketype(MAGE, "Test Mage", 10);
    for (int32_t k : {A, B, C}) {
      kingdom[k].controller = CTRL_HUMAN;
      // Each kingdom starts as its own leader, a team of one, so C stays alone when B is moved to
      // A's team below.
      kingdom[k].teamleader = (int16_t)k;
    }
    kingdom[B].teamleader = A;  // A and B are one team
  }
};

// newench takes the lowest free index, so filling an empty table yields 0 up to MAXENCH - 1 in
// order. After that it must return -1 and change nothing.
TEST_F(Enchantments, AFullTableRefusesAndAFreedSlotIsTakenAgain) {
  for (int32_t e = 0; e < MAXENCH; e++) ASSERT_EQ(newench(10, 3, -1, 5), e);
  EXPECT_EQ(newench(11, 3, -1, 5), -1);
  EXPECT_EQ(highestench, MAXENCH - 1);
  EXPECT_EQ(nbrofench(11, 3, -1), 0) << "the table is unchanged";
  EXPECT_EQ(nbrofench(10, 3, -1), MAXENCH);
  // Setting the kind to 0 is all it takes to free a record. highestench stays where it was, so
  // scans have to skip such holes.
  ench[123].kind = 0;
  EXPECT_EQ(nbrofench(-1, 3, -1), MAXENCH - 1) << "a freed record below highestench is skipped";
  EXPECT_EQ(newench(11, 4, -1, 5), 123);
  EXPECT_EQ(findench(11, 4, -1), 123);
}

// findench wants the exact owner, findenchally accepts a team-mate's enchantment as well, and
// nbrofench counts by the exact owner. In each of them owner -1 means anybody and kind -1 any
// kind, while target -1 matches global ones only.
TEST_F(Enchantments, TargetsMatchExactlyAndOwnersByTeam) {
  int32_t g = addench(20, -1, A);     // global
  int32_t p5 = addench(20, 5, B);     // on province 5, a team-mate of A
  int32_t any = addench(21, 5, C);
  // find and ally are record indexes, or -1 for nothing found; count is a number of records.
  struct row {
    int32_t kind, target, owner, find, ally, count;
  } rows[] = {
      {20, -1, -1, g, g, 1},      // -1 asks for global ones only
      {20, 5, -1, p5, p5, 1},
      {-1, 5, -1, p5, p5, 2},     // any kind: the lowest index
      {20, 5, A, -1, p5, 0},      // a team-mate's is found only by findenchally
      {20, 5, B, p5, p5, 1},
      {21, 5, A, -1, -1, 0},      // C is on no team with A
      {21, 5, C, any, any, 1},
      {20, 6, -1, -1, -1, 0},
  };
  for (auto &r : rows) {
    EXPECT_EQ(findench(r.kind, r.target, r.owner), r.find) << r.kind << " " << r.target << " " << r.owner;
    EXPECT_EQ(findenchally(r.kind, r.target, r.owner), r.ally) << r.kind << " " << r.target << " " << r.owner;
    EXPECT_EQ(nbrofench(r.kind, r.target, r.owner), r.count) << r.kind << " " << r.target << " " << r.owner;
  }
  kingdom[B].controller = CTRL_NONE;
  EXPECT_EQ(findenchally(20, 5, A), -1) << "a kingdom out of play is nobody's team-mate";
}

// An enchantment counts when its target is -1 and it has a spell. At first only a has both: b
// lacks the spell and c lies on province 4, so the count is 1. Giving b a spell makes it 2.
TEST_F(Enchantments, GlobalCountNeedsASpell) {
  int32_t a = addench(30, -1, A), b = addench(31, -1, A), c = addench(32, 4, A);
  ench[a].spell = 58;
  ench[c].spell = 58;
  EXPECT_EQ(nbrglobalench(), 1);
  ench[b].spell = 12;
  EXPECT_EQ(nbrglobalench(), 2);
}

// illcasters frees the records whose caster is missing, dead, feebleminded, held by another
// kingdom or no valid unit number. The arena and an enchantment without an owner are spared.
TEST_F(Enchantments, CastersThatCannotSustainLoseTheirEnchantments) {
  int32_t mage = com[placecom(MAGE, A, 3)].unr;
  int32_t dead = com[placecom(MAGE, A, 3)].unr;
  setunithp(dead, 0);
  int32_t feeble = com[placecom(MAGE, A, 3)].unr;
  unit[feeble].aff |= AFF_FEEBLEMINDED;
  int32_t traitor = com[placecom(MAGE, A, 3)].unr;

  int32_t kept = newench(40, 3, mage, 5);
  int32_t nocaster = newench(41, 3, -1, 5);
  int32_t arena = newench(ENCH_ARENA, 0, -1, 5);
  int32_t ofdead = newench(42, 3, dead, 5);
  int32_t offeeble = newench(43, 3, feeble, 5);
  int32_t taken = newench(44, 3, traitor, 5);
  int32_t ownerless = newench(45, 3, traitor, 5);
  ench[ownerless].eowner = -1;
  int32_t beyond = newench(46, 3, mage, 5);
  // The number lies past the unit table, so it must be checked before the unit is read.
  ench[beyond].caster = MAXUNITS + 7;  // from a damaged file
  // newench noted A as the owner of 44 when it was made. Moving the unit to C only now makes owner
  // and caster disagree; done earlier, the enchantment would simply have been C's.
  unit[traitor].owner = C;
  EXPECT_EQ(ench[nocaster].eowner, -1);

  illcasters();
  EXPECT_GT(ench[kept].kind, 0);
  EXPECT_GT(ench[arena].kind, 0) << "the arena has no caster and stays";
  EXPECT_GT(ench[ownerless].kind, 0) << "nobody's enchantment does not care who holds its caster";
  for (int32_t e : {nocaster, ofdead, offeeble, taken, beyond}) EXPECT_EQ(ench[e].kind, 0) << e;
  std::string log = readlog();
  EXPECT_NE(log.find("Enchantment 41 was removed due to no unit being ill\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Enchantment 46 was removed due to no unit being ill\n"), std::string::npos) << log;
}

TEST_F(Enchantments, BattleEnchantmentsNameTheirSpells) {
  int32_t vafur = spellname2nbr("Vafur Flames");
  ASSERT_GT(vafur, 0);
  // Even with no effect-81 spell of damage 73, 73 is named by its name.
  for (int32_t s = 0; s < spellendrow(); s++)
    if (spelldata[s].effect == 81 && spelldata[s].damage == 73) spelldata[s].damage = 9;
  // The loop above took damage 73 from every effect-81 row, so a plain search by damage could not
  // give this answer.
  EXPECT_EQ(battleenchspell(73), vafur);
  EXPECT_EQ(battleenchspell(6), spellname2nbr("Heat from Hell"));
  EXPECT_EQ(battleenchspell(77), spellname2nbr("Darkness"));
  EXPECT_EQ(battleenchspell(1), spellname2nbr("Storm"));
  EXPECT_EQ(battleenchspell(9), vafur) << "the first effect-81 spell of that damage";
  EXPECT_EQ(battleenchspell(4321), 0);
  // A kind matched only past the end row is not found.
  int32_t end = spellendrow();
  // The copy is a complete effect-81 row, so only its place behind the end row can keep it from
  // being found.
  spelldata[end + 1] = spelldata[vafur];
  spelldata[end + 1].damage = 4321;
  EXPECT_EQ(battleenchspell(4321), 0);
}

// The lookup ends the program when the named spell is missing. It therefore runs through
// childexit, and the test sees only the exit code and the log.
TEST_F(Enchantments, AMissingNamedBattleSpellStops) {
  int32_t darkness = spellname2nbr("Darkness");
  int32_t code = childexit([&] {
    mystrcpy(spelldata[darkness].name, "Gloom", NAMELEN);
    battleenchspell(77);
  });
  EXPECT_NE(code, 0);
  EXPECT_NE(readlog().find("name2spell: no spell called Darkness!!"), std::string::npos) << readlog();
}

}  // namespace
