// Hit points, strength, magic resistance, morale, regeneration and darkness
// of units, from their types and everything around them.
#include <gtest/gtest.h>
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_darkness.h"
#include "game/rules_hp.h"
#include "game/rules_unitstats.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace hp_test_file {

namespace {

enum { T = 6910, ME = 5, THEM = 6, HOME = 2, AWAY = 3, SEA = 4 };
constexpr uint64_t BLESSED = 0x1, BERSERK = 0x100, ENLARGED = 0x80000000;

class Stats : public testing::Test {
 protected:
  // The baseline for the tests: a type with 20 hit points and 10 in strength, magic resistance and
  // morale, one unit of it standing in its home province, and two kingdoms that are not allied.
  void SetUp() override {
    emptygame(10);
    maketype(T, "Test Warrior", 20);
    mondata[T].str = 10;
    mondata[T].mr = 10;
    mondata[T].mor = 10;
    for (int32_t k : {ME, THEM}) {
      kingdom[k].controller = CTRL_HUMAN;
      kingdom[k].teamleader = (int16_t)k;
    }
    setterrain(SEA, TER_SEA);
    u = placeunit(T, ME, HOME);
    unit[u].home = HOME;
  }
  static void orvane(int32_t lnr, int32_t owner, int16_t strength) {
    land[lnr].orvowner = (int16_t)owner;
    land[lnr].orvane = strength;
  }
  int32_t u = -1;
};

// The pretender's factor is (strength + 5) x 2 / 10. Strength 5 gives 20 x 10 x 2 / 10 = 40,
// strength 0 gives 20.
TEST_F(Stats, PretendersGrowInTheirOwnOrvane) {
  unit[u].ben2 |= BEN2_PRETENDER;
  orvane(HOME, ME, 5);
  EXPECT_EQ(getmaxhp(u), 40) << "twice the type's hit points";
  orvane(HOME, ME, 0);
  EXPECT_EQ(getmaxhp(u), 20);
  // A foreign orvane takes at most 4 off the hit points but all of it elsewhere.
  orvane(HOME, THEM, 9);
  // A foreign strength of 9 counts as -4 here, leaving 1 x 20 x 2 / 10 = 4.
  EXPECT_EQ(getmaxhp(u), (-4 + 5) * 20 * 2 / 10);
  EXPECT_EQ(getstr(u), 10 - 9);
  // Halved in whole numbers: 9 / 2 is 4, so 6 remain.
  EXPECT_EQ(getmr(u), 10 - 9 / 2);
  unit[u].ben |= BEN_PROPHET;  // both marks: the step twice
  orvane(HOME, ME, 5);
  // The doubling applies once for each mark: 20, 40, 80.
  EXPECT_EQ(getmaxhp(u), 80);
}

TEST_F(Stats, HitPointSteps) {
  struct row {
    uint64_t aff, ben;
    int16_t xp, age;
    int16_t heroab, herolvl;
    fxlist fx;
    int32_t want;
    const char *why;
  } rows[] = {
      {0, 0, 0, 0, 0, 0, {}, 20, "the type's"},
      {0, ENLARGED, 0, 0, 0, 0, {}, 27, "one size larger"},
      {0, 0, 0, 0, 7, 100, {}, 30, "hero vitality"},
      {0, 0, 0, 0, 0, 0, {{305, 4}}, 24, "extra hit points"},
      {AFF_NEVERHEAL, 0, 0, 0, 0, 0, {}, 16, "a never healing wound takes a fifth"},
      {0, 0, 0, 150, 0, 0, {}, 14, "old age 6: 5 % a level"},
      {0, 0, 200, 0, 0, 0, {}, 22, "veteran"},
      {0, 0, 0, 0, 0, 0, {{291, 1}}, 25, ""},
      {0, 0, 0, 0, 0, 0, {{237, 2}, {238, 3}}, 26, ""},
      {0, 0, 0, 0, 0, 0, {{415, 3}}, 23, "undying points on top"},
  };
  for (const row &r : rows) {
    // Type effects and units would otherwise pile up from row to row.
    emptygame(10);
    maketype(T, "Test Warrior", 20);
    for (auto &f : r.fx) addtypefx(T, (uint16_t)f.first, f.second);
    // Hero ability and level are kept in the commander record, so those rows place a commander and
    // test its unit.
    int32_t v = r.heroab ? com[placecom(T, ME, HOME)].unr : placeunit(T, ME, HOME);
    if (r.heroab) {
      com[unit[v].cnr].heroab = r.heroab;
      com[unit[v].cnr].herolvl = r.herolvl;
    }
    unit[v].aff = r.aff;
    unit[v].ben = r.ben;
    unit[v].xp = r.xp;
    unit[v].age = r.age;
    EXPECT_EQ(getmaxhp(v), r.want) << r.why;
  }
  maketype(T, "Test Wisp", 1);
  setunitmnr(u, T);
  unit[u].aff = AFF_NEVERHEAL;
  addtypefx(T, 415, 3);
  EXPECT_EQ(getmaxhp(u), 1 + 3) << "at least 1 before the undying points";
  EXPECT_EXIT(getmaxhp(-1), testing::ExitedWithCode(1), "getmaxhp: bad unr");
}

// The effect's 20 % of 20 hit points is 4, added at turn 3 and taken off at turn 9. Turns 0 and 7
// change nothing, and neither does turn -1, which has no season.
TEST_F(Stats, SeasonsRaiseAndLowerHitPoints) {
  addtypefx(T, 232, 20);  // summer power
  struct row {
    int32_t turn, want;
  } rows[] = {{0, 20}, {3, 24}, {7, 20}, {9, 16}, {-1, 20}};
  for (const row &r : rows) {
    gameturn = r.turn;
    EXPECT_EQ(getmaxhp(u), r.want) << "turn " << r.turn;
  }
}

TEST_F(Stats, Regeneration) {
  maketype(T, "Test Troll", 11);
  addtypefx(T, 189, 10);
  EXPECT_EQ(getregen(u), 10);
  // 10 % of 11 hit points is 1.1, and any fraction counts as a full point.
  EXPECT_EQ(regenhp(u), 2) << "1.1 rounded up";
  addtypefx(T, 415, 5);
  EXPECT_EQ(regenhp(u), 2) << "undying points do not regenerate";
  addtypefx(T, 221, 5);
  addtypefx(T, 462, 3);
  // Effect 462 adds its 3 at once, while the 5 of effect 221 count only when the unit stands in
  // the sea: 13 on land, 18 there.
  EXPECT_EQ(getregen(u), 13);
  setunitlnr(u, SEA);
  EXPECT_EQ(getregen(u), 18);
  mondata[T].flags = MF_INANIMATE;
  EXPECT_EQ(getregen(u), 15) << "limited regeneration needs a living body";
  addtypefx(T, 253, 1);  // homesick
  // Homesickness wipes out all regeneration away from the home province. Back home 10 remain,
  // since the sea's 5 and the living body's 3 no longer apply.
  EXPECT_EQ(getregen(u), 0);
  setunitlnr(u, HOME);
  EXPECT_EQ(getregen(u), 10);
  // A bad unit number gives 0 here, unlike getmaxhp and getmr, which end the program.
  EXPECT_EQ(getregen(-1), 0);
  EXPECT_EQ(regenhp(-1), 0);
}

TEST_F(Stats, StrengthAndMagicResistance) {
  EXPECT_EQ(getstr(u), 10);
  unit[u].ben = 0x80 | BERSERK;
  unit[u].aff = AFF_WEAKENED | AFF_CHESTWOUND;
  giveownfx(u, {{600, 1}});
  // Bonuses and wounds add up independently: 10 + 5 - 6 = 9.
  EXPECT_EQ(getstr(u), 10 + 4 + 1 - 4 - 1 - 1);
  mondata[T].str = 0;
  // The bonuses from above are still set, yet they can't raise a type whose strength is 0.
  EXPECT_EQ(getstr(u), 0) << "a type without strength has none";

  unit[u].aff = AFF_FEEBLEMINDED | AFF_DEMENTIA;
  // Feeblemindedness halves 10 to 5. Dementia alone takes 2, and nothing when both are set.
  EXPECT_EQ(getmr(u), 5) << "feeble minded, dementia not on top";
  unit[u].aff = AFF_DEMENTIA;
  EXPECT_EQ(getmr(u), 8);
  unit[u].aff = 0;
  setunitlnr(u, -11);  // the Void halves it
  EXPECT_EQ(getmr(u), 5);
  setunitlnr(u, HOME);
  land[HOME].scales[5] = -3;  // magic, the drain's other side
  EXPECT_EQ(getmr(u), 9);
  // MAXUNITS is the first number past the table.
  EXPECT_EXIT(getmr(MAXUNITS), testing::ExitedWithCode(1), "getmr: bad unr");
}

// The bonus is 3 here and stops at 18, so 16 gains only 2. A type already above the cap keeps its
// own 20.
TEST_F(Stats, AGodOfAstralMightWardsItsSacredUpTo18) {
  unit[u].ben = BLESSED;
  kingdom[ME].godpaths[4] = 9;
  struct row {
    int16_t mr;
    int32_t want;
  } rows[] = {{10, 13}, {16, 18}, {18, 18}, {20, 20}};
  for (const row &r : rows) {
    mondata[T].mr = r.mr;
    EXPECT_EQ(getmr(u), r.want) << "mr " << r.mr;
  }
}

// The steps build on each other, since neither the enchantment nor the experience is taken back
// before the end.
TEST_F(Stats, Morale) {
  unit[u].xp = 50;
  EXPECT_EQ(getmaxmorale(u), 10 + 2 + 1) << "experience and home";
  unit[u].aff = AFF_FRIGHT | 0x4;
  EXPECT_EQ(getmaxmorale(u), 13 - 9);
  addench(68, HOME, THEM);
  // The enchantment costs 4, which brings 13 - 9 = 4 down to 0; morbns then adds its 3.
  EXPECT_EQ(getmaxmorale(u), 0);
  unit[u].morbns = 3;
  EXPECT_EQ(getmaxmorale(u), 3);
  unit[u].ben = BEN_PROPHET;
  // The prophet mark sets 30 outright, whatever the penalties still in force, and with the berserk
  // bit it becomes 99.
  EXPECT_EQ(getmaxmorale(u), 30);
  unit[u].ben = BEN_PROPHET | BERSERK;
  EXPECT_EQ(getmaxmorale(u), 99);
  mondata[T].mor = 50;
  EXPECT_EQ(getmaxmorale(u), 50) << "the mindless never change";
  mondata[T].mor = 29;
  unit[u].ben = unit[u].aff = 0;
  unit[u].morbns = 0;
  giveownfx(u, {{308, 10}});
  // 29 with experience, home and the effect's 10 comes to 42, is cut to 30 and then loses the
  // enchantment's 4, giving 26.
  EXPECT_EQ(getmaxmorale(u), 30 - 4) << "30 at most before the penalties";
}

TEST_F(Stats, MoraleUnderAForeignDarkness) {
  orvane(HOME, THEM, 3);
  addench(32, -1, THEM);
  // Home adds 1, the foreign orvane takes 1 and the darkness 3, which leaves 7. For an ally the
  // orvane adds 1 instead and the darkness costs nothing, giving 12.
  EXPECT_EQ(getmaxmorale(u), 10 + 1 - 1 - 3);
  kingdom[ME].teamleader = THEM;  // allies are spared
  EXPECT_EQ(getmaxmorale(u), 10 + 1 + 1);
}

// The penalty shrinks with darkvision: 6 at none, 3 at 50 and 0 at 100. The undead flag alone
// counts as 100.
TEST_F(Stats, Darkness) {
  EXPECT_EQ(darkpenalty(u), 0);
  addench(77, HOME, THEM);  // utterly dark
  EXPECT_EQ(darkpenalty(u), 6);
  addtypefx(T, 281, 50);
  EXPECT_EQ(getdarkvision(u), 50);
  EXPECT_EQ(darkpenalty(u), 3);
  mondata[T].flags = MF_UNDEAD;
  EXPECT_EQ(getdarkvision(u), 100);
  EXPECT_EQ(darkpenalty(u), 0);

  // A new game drops the enchantment, the effect and the undead flag, so the global darkness is
  // measured alone.
  emptygame(10);
  maketype(T, "Test Warrior", 20);
  u = placeunit(T, ME, HOME);
  addench(32, -1, THEM);
  EXPECT_EQ(darkpenalty(u), 1) << "the global darkness dims even a lit province";
  addench(21, HOME, THEM);
  // The enchantment on the province itself lifts the dimming of the global one.
  EXPECT_EQ(darkpenalty(u), 0);
  addtypefx(T, 171, 1);
  EXPECT_EQ(getdarkvision(u), 100);
  EXPECT_EQ(darkpenalty(-1), 0);
}

}  // namespace

}  // namespace hp_test_file
