/*
 * Runs the enchantments that act during a battle and checks what they do to the field and its
 * units. The tests build a small battle with field(), give the defender a caster and an
 * enchantment with enchant(), call fieldenchs() and compare the outcome. Blasts are caught by
 * fieldblasthook and collected in seen, in the order they are fired; other effects are read from
 * the unit array, the spawn counters or the number of random draws. The hook is global and
 * outlives a test, so the tests that read seen set it back to null at their end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/battlestate.h"
#include "battle/fieldench.h"
#include "battle/grid.h"
#include "battle/newround.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_predicates.h"
#include "gamedata/monsters.h"
#include "tests/battle/battlefixture.h"
#include "tests/support/randdraws.h"

namespace {

// The hook only appends here, so a test that calls fieldenchs() twice has to clear the list in
// between.
std::vector<fieldblastseen> seen;

// Must run before enchant() in each case: the battle, the spawn counters and the list of blasts
// are globals that would otherwise carry over from the case before.
void field() {
  battlegame();
  gameturn = -1;  // no season in the cold scale
  clearspawncounters();
  seen.clear();
  fieldblasthook = [](const fieldblastseen &b) { seen.push_back(b); };
}

// An enchantment of the defender cast by a commander on the field.
int32_t enchant(int32_t kind, int32_t target = BLAND) {
  // The enchantment keeps its caster as a unit number, while the caller gets the commander's index
  // back; the two index different arrays.
  int32_t c = fieldcom(T_MAN, DEF, 50, 15);
  int32_t e = addench(kind, target, DEF);
  ench[e].caster = com[c].unr;
  return c;
}

// The expected part of a blast that differs by case. The position is left out because the
// field-wide blasts are all expected at square 1,1.
struct want {
  int64_t dmg;
  int32_t area, effect;
};

}  // namespace

TEST(FieldEnch, FieldWideBlasts) {
  struct {
    const char *why;
    int32_t kind;
    std::function<void()> prep;
    std::vector<want> blasts;
  } cases[] = {
      {"kind 3 strikes half the field", 3, [] {}, {{1, 663, 2}}},
      {"kind 12 strikes everybody", 12, [] {}, {{1, 666, 4}}},
      {"kind 11 then its disease", 11, [] {}, {{4, 663, 2}, {0x400, 666, 11}}},
      {"kind 21 then its second blast", 21, [] {}, {{5, 663, 2}, {0x1000, 663, 11}}},
      {"heat less the cold", 6, [] { land[BLAND].scales[SC_COLD] = 1; }, {{4, 663, 3}}},
      {"heat in rain", 6, [] { addench(7, BLAND, 0); }, {{2, 663, 3}}},
      {"heat against cold cancels", 6, [] { addench(9, BLAND, 0); }, {}},
      {"cold with the cold", 9, [] { land[BLAND].scales[SC_COLD] = 2; }, {{6, 663, 3}}},
      {"a global one acts too", 45, [] { ench[highestench].elnr = -1; }, {{5, 664, 7}}},
      {"another province's does not", 45, [] { ench[highestench].elnr = 2; }, {}},
      {"orvane held by the caster's side", 15,
       [] {
         // The vane counts only when its owner is the enchantment's owner: with DEF the blast of
         // 999 comes, with ATT in the next case nothing does.
         land[BLAND].orvane = 3;
         land[BLAND].orvowner = DEF;
       },
       {{999, 666, 105}}},
      {"orvane held by another", 15,
       [] {
         land[BLAND].orvane = 3;
         land[BLAND].orvowner = ATT;
       },
       {}},
      {"lightning without a storm", 34, [] {}, {{15, 662, 2}}},
      {"lightning in a storm", 34, [] { addench(1, BLAND, 0); }, {{15, 664, 2}}},
  };
  // The preparation runs after enchant(), so that highestench still names the enchantment under
  // test when a case changes its province. A case that adds a second enchantment, such as rain or
  // a storm, leaves the first one in place.
  for (auto &c : cases) {
    field();
    enchant(c.kind);
    c.prep();
    fieldenchs();
    // The sizes have to agree before the loop, since it uses one index for both lists.
    ASSERT_EQ(seen.size(), c.blasts.size()) << c.why;
    for (size_t i = 0; i < seen.size(); i++) {
      EXPECT_EQ(seen[i].dmg, c.blasts[i].dmg) << c.why;
      EXPECT_EQ(seen[i].area, c.blasts[i].area) << c.why;
      EXPECT_EQ(seen[i].effect, c.blasts[i].effect) << c.why;
      EXPECT_EQ(seen[i].x, 1) << c.why;
      EXPECT_EQ(seen[i].y, 1) << c.why;
    }
  }
  fieldblasthook = nullptr;
}

TEST(FieldEnch, DiseaseAtSeaAndMadness) {
  // Disease: the wounded at sea, not demons nor the lifeless; nothing on land.
  for (uint32_t terrain : {(uint32_t)TER_SEA, 0u}) {
    field();
    setterrain(BLAND, terrain);
    // The demon flag is set on the type, so it holds for every imp made afterwards in this pass.
    mondata[T_IMP].flags |= MF_DEMON;
    enchant(10);
    int32_t hurt = fieldunit(T_MAN, ATT, 10, 10), whole = fieldunit(T_MAN, ATT, 11, 10);
    int32_t demon = fieldunit(T_IMP, ATT, 12, 10);
    unit[hurt].hp = unit[demon].hp = 5;
    fieldenchs();
    // The wounded man falls ill only in the pass with sea terrain; in the pass with terrain 0 the
    // same wound has no effect.
    EXPECT_EQ(unit[hurt].aff & AFF_DISEASED, terrain ? AFF_DISEASED : 0) << terrain;
    EXPECT_EQ(unit[whole].aff & AFF_DISEASED, 0u);
    EXPECT_EQ(unit[demon].aff & AFF_DISEASED, 0u);
  }
  // Madness: the owner's units; berserkers and the wounded always, others
  // by a draw that berserkers do not make; the mindless never.
  field();
  // Giants become the mindless ones of this test through their morale of 50.
  mondata[T_GIANT].mor = 50;
  int32_t c = enchant(13);
  int32_t berserker = fieldunit(T_MAN, DEF, 40, 5), hurt = fieldunit(T_MAN, DEF, 41, 5);
  int32_t mindless = fieldunit(T_GIANT, DEF, 42, 5), enemy = fieldunit(T_MAN, ATT, 10, 5);
  giveownfx(berserker, {{190, 1}});
  unit[hurt].hp = 3;
  randstate before = nowrand();
  fieldenchs();
  // The wounded man uses up a draw although his outcome is fixed, while the berserker, the
  // mindless giant and the enemy use none. The commander's own bit is not checked, as it hangs on
  // his draw.
  EXPECT_EQ(drawssince(before), 2);  // the commander and the wounded one
  EXPECT_TRUE(unit[berserker].ben & 0x100);
  EXPECT_TRUE(unit[hurt].ben & 0x100);
  EXPECT_FALSE(unit[mindless].ben & 0x100);
  EXPECT_FALSE(unit[enemy].ben & 0x100);
  (void)c;
}

TEST(FieldEnch, PhantasmsAndHordesAppearOnTheField) {
  field();
  int32_t c = enchant(71);
  // The air path of 3 goes with the three blasts expected below.
  com[c].paths[P_AIR] = 3;
  fieldenchs();
  ASSERT_EQ(seen.size(), 3u);
  for (auto &b : seen) {
    EXPECT_EQ(b.effect, 1);
    // The damage field carries the monster type to call, one of the same four that randphantasm()
    // gives.
    EXPECT_TRUE(b.dmg == 297 || b.dmg == 298 || b.dmg == 695 || b.dmg == 696) << b.dmg;
    EXPECT_TRUE(b.x >= 0 && b.x < bg.w && b.y >= 0 && b.y < bg.h);
  }
  // A dead caster calls nobody.
  seen.clear();
  setunithp(com[c].unr, 0);
  fieldenchs();
  EXPECT_TRUE(seen.empty());
  // The horde: 2d6 less half the turn of national kin, then 4d6 of the dead,
  // never on the edge. The summonings of the kin draw too, so the dead are
  // counted against the bounds of 4d6.
  for (int32_t turn : {0, 30}) {
    field();
    battleturn = turn;
    enchant(96);
    seedrandom(99);
    // Foretells the number of kin by making the same roll from the same seed, which works only
    // while that roll is the first draw in fieldenchs(). At turn 30 the roll of at most 12 loses
    // 15, so no kin are expected.
    int32_t kin = ndrn(6, 2) - turn / 2;
    seedrandom(99);
    fieldenchs();
    int32_t n2 = 0, n1 = 0;
    // A damage of -2 marks the kin; every other blast counts as one of the dead.
    for (auto &b : seen) {
      (b.dmg == -2 ? n2 : n1)++;
      EXPECT_TRUE(b.x >= 1 && b.x <= bg.w - 2 && b.y >= 1 && b.y <= bg.h - 2);
    }
    EXPECT_EQ(n2, kin > 0 ? kin : 0) << turn;
    EXPECT_GE(n1, 4) << turn;
    EXPECT_LE(n1, 24) << turn;
  }
  fieldblasthook = nullptr;
}

TEST(FieldEnch, WoundedSpawnFallsOffTurnByTurn) {
  struct {
    int32_t kind;
  } cases[] = {{78}, {86}};
  for (auto &c : cases) {
    field();
    maketype(1821, "Test Spawn", 10);
    for (int32_t t : {815, 816}) maketype(t, "Test Spawn", 10);
    enchant(c.kind);
    // Thirty wounded men make it practically certain that some spawn on the first call.
    for (int32_t k = 0; k < 30; k++) unit[fieldunit(T_MAN, ATT, 5 + k, 8)].hp = 4;
    int32_t before = livingunits(815) + livingunits(816) + livingunits(1821);
    fieldenchs();
    int32_t first = livingunits(815) + livingunits(816) + livingunits(1821) - before;
    EXPECT_GT(first, 0) << c.kind;
    // A reference, so that the assignment further down changes the global counter that
    // fieldenchs() reads.
    int32_t &count = c.kind == 78 ? spawncount78 : spawncount86;
    EXPECT_EQ(count, 1);
    // Once the chance is spent nobody more spawns.
    count = c.kind == 78 ? 13 : 10;
    int32_t now = livingunits(815) + livingunits(816) + livingunits(1821);
    fieldenchs();
    EXPECT_EQ(livingunits(815) + livingunits(816) + livingunits(1821), now) << c.kind;
    // Kind 86 makes nothing of types 815 and 816, so its spawn counted above was all of type 1821.
    if (c.kind == 86) {
      EXPECT_EQ(livingunits(815) + livingunits(816), 0);
    }
  }
}

TEST(FieldEnch, TheSwarmPrefersThePlaguedUndead) {
  field();
  mondata[T_GHOST].flags |= MF_UNDEAD;
  enchant(92);
  fieldunit(T_MAN, ATT, 10, 10);
  int32_t ghost = fieldunit(T_GHOST, ATT, 20, 12);
  int32_t plagued = fieldunit(T_GHOST, ATT, 22, 14);
  // Only this bit tells the two ghosts apart, so both blasts landing on 22,14 show that it decides
  // the target.
  unit[plagued].aff |= 0x8;
  fieldenchs();
  ASSERT_EQ(seen.size(), 2u);
  for (auto &b : seen) {
    EXPECT_EQ(b.x, 22);
    EXPECT_EQ(b.y, 14);
    EXPECT_EQ(b.area, 1);
  }
  // Bit 35 does not fit in 32 bits, so the damage has to stay 64 bits wide on its whole way to the
  // hook.
  EXPECT_EQ(seen[0].dmg, 1ll << 35);
  EXPECT_EQ(seen[1].effect, 24);
  (void)ghost;
  fieldblasthook = nullptr;
}

// A swallowed unit is off the field: neither madness nor the spawning of the
// wounded reaches it, and it costs no draw.
TEST(FieldEnch, SwallowedUnitsAreOutOfReach) {
  for (int32_t kind : {13, 78}) {
    field();
    for (int32_t t : {815, 816}) maketype(t, "Test Spawn", 10);
    int32_t c = enchant(kind);
    int32_t eater = fieldunit(T_GIANT, ATT, 10, 10), inside = fieldunit(T_MAN, DEF, 12, 10);
    unit[inside].hp = 3;  // wounded
    // The removal comes first because rmfromsq() sets x to -1 itself. After it, x of -2 marks the
    // unit as swallowed and y holds the number of the eater instead of a row.
    rmfromsq(inside);
    unit[inside].x = -2;
    unit[inside].y = eater;
    randstate before = nowrand();
    fieldenchs();
    EXPECT_EQ(drawssince(before), kind == 13 ? 1 : 0) << kind << ": the caster's draw only";
    EXPECT_FALSE(unit[inside].ben & 0x100) << kind;
    (void)c;
  }
}
