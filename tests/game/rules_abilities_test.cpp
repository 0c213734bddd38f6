// Numbered abilities at each level, the laboratory pool and the types of
// the raised dead.
#include <gtest/gtest.h>
#include <vector>
#include "foundation/random.h"
#include "game/monflags.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace rules_abilities_test_file {

namespace {

enum { T = 6960, PLAIN = 6961 };
enum { ITEM = 990 };

class Abilities : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(10);
    maketype(T, "Test Salamander", 10);
    maketype(PLAIN, "Test Peasant", 10);
  }
  static int32_t monfx(uint64_t flags, fxlist fx, int32_t attr) {
    maketype(T, "Test Salamander", 10);
    mondata[T].flags = flags;
    for (auto &f : fx) addtypefx(T, (uint16_t)f.first, f.second);
    return getmonfx(T, attr);
  }
};

TEST_F(Abilities, TypeFlagsImplyResistancesAndAuras) {
  struct row {
    uint64_t flags;
    fxlist fx;
    int32_t attr, want;
  } rows[] = {
      {MF_FIRERES, {{198, 5}}, 198, 20},
      {MF_FIRERES | MF_HEATAURA, {{198, 5}}, 198, 30},
      {MF_FIRERES, {{316, 1}}, 198, 25},  // a listed heat aura counts as the bit
      {MF_HEATAURA, {}, 316, 3},
      {MF_HEATAURA, {}, 198, 0},  // no fire resistance bit: only the slot
      {MF_COLDRES, {}, 201, 15},
      {MF_COLDRES | MF_COLDAURA, {}, 201, 25},
      {MF_COLDRES, {{220, 2}}, 201, 25},
      {MF_COLDAURA, {{220, 2}}, 220, 5},
      {MF_POISONRES, {}, 200, 15},
      {MF_POISONRES | MF_UNDEAD, {}, 200, 25},
      {MF_POISONRES | MF_INANIMATE, {}, 200, 25},
      {MF_POISONRES, {{106, 1}}, 200, 25},
      {MF_SHOCKRES | MF_HEATAURA, {{199, -5}}, 199, 10},
      {0, {{50, 7}, {50, 9}}, 50, 7},  // the first slot counts
      {0, {}, 198, 0},
  };
  for (auto &r : rows) EXPECT_EQ(monfx(r.flags, r.fx, r.attr), r.want) << r.attr << " " << r.flags;
  EXPECT_EQ(getmonfx(-1, 198), 0);
  EXPECT_EQ(monfx(MF_FIRERES, {}, 0), 0);
}

TEST_F(Abilities, TheHeatAuraOfTheFlagGivesTheFullFireResistance) {
  EXPECT_EQ(monfx(MF_HEATAURA | MF_FIRERES, {}, 316), 3);
  EXPECT_EQ(monfx(MF_HEATAURA | MF_FIRERES, {}, 198), 25);
}

TEST_F(Abilities, OwnItemAndWeaponSlots) {
  int32_t u = placeunit(PLAIN, 7, 3);
  unit[u].fxid[2] = 40;
  unit[u].fxval[2] = 6;  // a slot anywhere among the four
  EXPECT_EQ(getownfx(u, 40), 6);
  EXPECT_EQ(getownfx(u, 41), 0);
  EXPECT_EQ(getownfx(-1, 40), 0);
  EXPECT_EQ(getownfx(u, 0), 0) << "empty slots hold number 0";

  makeitem(ITEM, {{183, 3}, {183, 9}, {0, 0}});
  EXPECT_EQ(itemfx(ITEM, 183), 3);
  EXPECT_EQ(itemfx(0, 183), 0);
  EXPECT_EQ(itemhasfx(ITEM, 183, 3), 1);
  EXPECT_EQ(itemhasfx(ITEM, 183, 9), 1);
  EXPECT_EQ(itemhasfx(ITEM, 183, 4), 0);

  weaponrow &w = weapondata[1990];
  w = {};
  w.fxid[0] = 7;
  w.fxval[0] = 2;
  w.fxid[2] = 8;  // after the end of the list
  w.fxval[2] = 5;
  EXPECT_EQ(weaponfx(1990, 7), 2);
  EXPECT_EQ(weaponfx(1990, 8), 0);
  EXPECT_EQ(weaponfx(-1, 7), 0);
}

// The four own slots are compared at once: the first slot of the number
// counts wherever it is, numbers that differ in one bit or in the top bit
// never match, and a number above the slots' range is never there.
TEST_F(Abilities, OwnSlotsAnswerTheFirstMatchOfTheFour) {
  int32_t u = placeunit(PLAIN, 7, 3);
  struct slotcase {
    uint16_t id[4];
    int32_t attr, want;
  };
  const slotcase cases[] = {
      {{40, 0, 0, 0}, 40, 1},           {{0, 0, 0, 40}, 40, 4},
      {{41, 40, 40, 0}, 40, 2},         {{40, 7, 40, 40}, 40, 1},
      {{0x8028, 0, 0, 40}, 40, 4},      {{0x8028, 0, 0, 0}, 0x8028, 1},
      {{0xffff, 0xfffe, 0, 0}, 0xfffe, 2}, {{0xffff, 0, 0, 0}, 0x1ffff, 0},
      {{40 ^ 1, 40 ^ 0x100, 40 ^ 0x4000, 0}, 40, 0}, {{0, 0, 0, 0}, 1, 0},
      {{1, 1, 1, 1}, 0x10001, 0},
  };
  for (const slotcase &k : cases) {
    for (int32_t i = 0; i < 4; i++) {
      unit[u].fxid[i] = k.id[i];
      unit[u].fxval[i] = (int16_t)(-10 - i);  // negative values are answered too
    }
    int32_t want = k.want ? -10 - (k.want - 1) : 0;
    EXPECT_EQ(getownfx(u, k.attr), want) << k.attr << " in " << k.id[0] << " " << k.id[1] << " " << k.id[2] << " "
                                         << k.id[3];
    EXPECT_EQ(getunitfx(u, k.attr, 1), want) << "a type without slots adds nothing";
  }
}

TEST_F(Abilities, PlainUnitSumsOrTakesTheLargest) {
  addtypefx(PLAIN, 201, 3);
  int32_t u = placeunit(PLAIN, 7, 3);
  giveownfx(u, {{201, 5}});
  unit[u].ben = (1ull << 13) | (1ull << 16) | (1ull << 28);  // bonus +10 - 5, and a bit of another ability
  EXPECT_EQ(getunitfx(u, 201, 1), 5 + 3 + 5);
  EXPECT_EQ(getunitfx(u, 201, 0), 5);
  unit[u].fxval[0] = 2;
  EXPECT_EQ(getunitfx(u, 201, 0), 5) << "the bonus is the largest now";
  EXPECT_EQ(getunitfx(-1, 201, 1), 0);
  EXPECT_EQ(getunitfx(u, 0, 1), 0);
  EXPECT_EQ(landfxsum(3, 7, 201, 1), 2 + 3 + 5);
}

// One walk over the unit's own slots, its type's and a commander's items
// answers whether any of several abilities is there, as the lookups see
// them: a type's or item's slots end at the first empty one.
TEST_F(Abilities, AnySlotOfSeveralAbilities) {
  enum { A = 395, B = 399, OTHER = 40 };
  struct row {
    const char *what;
    bool com;
    int32_t ownslot, typeslot, itemslot;  // where ability B is put, -1 nowhere
    bool itemgap, baditem, want;
  } rows[] = {
      {"nothing", false, -1, -1, -1, false, false, false},
      {"own, last slot", false, 3, -1, -1, false, false, true},
      {"type", false, -1, 1, -1, false, false, true},
      {"type, past the end", false, -1, 2, -1, false, false, false},
      {"a commander's nothing", true, -1, -1, -1, false, false, false},
      {"a commander's type", true, -1, 1, -1, false, false, true},
      {"carried item", true, -1, -1, 2, false, false, true},
      {"carried item, past its end", true, -1, -1, 2, true, false, false},
      {"item number outside the table", true, -1, -1, 2, false, true, false},
  };
  for (const row &r : rows) {
    emptygame(10);
    maketype(PLAIN, "Test Peasant", 10);
    addtypefx(PLAIN, OTHER, 1);  // slot 0; slot 1 empty ends the list
    int32_t c = r.com ? placecom(PLAIN, 7, 3) : -1;
    int32_t u = r.com ? com[c].unr : placeunit(PLAIN, 7, 3);
    giveownfx(u, {{OTHER, 2}});
    if (r.ownslot >= 0) {
      unit[u].fxid[r.ownslot] = B;
      unit[u].fxval[r.ownslot] = 0;  // a slot of value 0 is still a slot
    }
    if (r.typeslot >= 0) {
      mondata[PLAIN].fxid[r.typeslot] = B;
      mondata[PLAIN].fxval[r.typeslot] = 4;
    }
    if (r.itemslot >= 0) {
      makeitem(ITEM, {{OTHER, 1}, {B, 3}});
      if (r.itemgap) itemdata[ITEM].fxid[0] = 0;
      com[c].items[r.itemslot] = (int16_t)(r.baditem ? int32_t{ITEMROWS} : int32_t{ITEM});
    }
    EXPECT_EQ(anyfxslot(u, {A, 396, B}), r.want) << r.what;
    EXPECT_FALSE(anyfxslot(u, {A, 396})) << r.what;
    if (!r.want) {
      EXPECT_EQ(getunitfx(u, B, 1), 0) << r.what;
    } else if (r.ownslot < 0) {
      EXPECT_GT(getunitfx(u, B, 1), 0) << r.what;
    }
  }
  EXPECT_FALSE(anyfxslot(-1, {B}));
}

TEST_F(Abilities, LandSumsOverTheLivingUnitsOfTheOwner) {
  addtypefx(PLAIN, 341, 2);
  int32_t a = placeunit(PLAIN, 7, 3);
  giveownfx(a, {{341, 4}});
  placeunit(PLAIN, 7, 3);
  placeunit(PLAIN, 8, 3);
  placeunit(PLAIN, 7, 3, 0);
  placeunit(PLAIN, 7, 4);
  EXPECT_EQ(landfxsum(3, 7, 341, 1), 6 + 2);
  EXPECT_EQ(landfxsum(3, -1, 341, 1), 6 + 2 + 2);
  EXPECT_EQ(landfxsum(3, 7, 341, 0), 6);
  EXPECT_EQ(landfxsum(5, -1, 341, 0), 0);
}

TEST_F(Abilities, LaboratoryPool) {
  int16_t *pool = kingdom[7].labitems;
  for (int32_t i = 0; i < LABITEMS; i++) pool[i] = 5;
  pool[LABITEMS - 1] = 0;
  EXPECT_EQ(puttolab(7, 12, 0), LABITEMS - 1) << "the last slot free: no force needed";
  EXPECT_EQ(puttolab(7, 13, 0), -1);
  EXPECT_EQ(pool[LABITEMS - 1], 12);
  EXPECT_EQ(puttolab(7, 13, 1), LABITEMS - 1);
  EXPECT_EQ(pool[LABITEMS - 1], 13);
  pool[40] = -1;
  EXPECT_EQ(puttolab(7, 14, 0), 40);
  EXPECT_EQ(puttolab(-1, 14, 1), -1);
  EXPECT_EQ(puttolab(7, 0, 1), -1);
}

// The draws a test expects, from the same seed the picker starts from.
class Draws {
 public:
  explicit Draws(uint32_t seed) { seedrandom(seed); }
  int32_t operator()(int32_t n) { return random(n); }
};

static int32_t nextafter(uint32_t seed, int32_t draws) {
  seedrandom(seed);
  for (int32_t i = 0; i < draws; i++) random(100);
  return random(1000);
}

TEST_F(Abilities, RaisedDeadWithoutAProvinceTouchNoPool) {
  land[3].corpses[0] = 4;
  land[3].corpses[1] = 4;
  seedrandom(5);
  EXPECT_EQ(rndundead(22, -1, 0, 100, 3), 197);
  int32_t next = random(1000);
  EXPECT_EQ(next, nextafter(5, 1)) << "only the nation chance was drawn";
  EXPECT_EQ(land[3].corpses[0], 4);
}

TEST_F(Abilities, RaisedDeadFollowTheDrawsOfTheRule) {
  for (uint32_t seed = 1; seed <= 40; seed++) {
    // Soldiers' bodies first: s = 1, then the nation's own variant.
    land[3].corpses[0] = 9;
    land[3].corpses[1] = 5;
    Draws d(seed);
    int32_t s = d(100) < 60 ? 1 : 0;  // the plain pool is the larger: no era roll
    d(100);  // nation chance 100 always takes the variant
    int32_t v = d(100);
    int32_t want = v >= 25 ? (s == 0 ? 318 : 919) : (s == 0 ? 2364 : 2365);
    seedrandom(seed);
    EXPECT_EQ(rndundead(87, 3, 100, 60, 2), want) << seed;
    EXPECT_EQ(land[3].corpses[s ? 1 : 0], s ? 3 : 7);
  }
}

TEST_F(Abilities, EraDecidesTheStrengthOfMassedSoldiers) {
  gameinfo.era = 3;
  for (uint32_t seed = 1; seed <= 40; seed++) {
    land[3].corpses[0] = 1;
    land[3].corpses[1] = 5;
    Draws d(seed);
    int32_t s = 1;
    if (d(100) >= 10) s = d(100) < 75 ? (d(100) < 50 ? 3 : 2) : 1;
    static const int32_t plain[4] = {197, 914, 915, 2119};
    seedrandom(seed);
    EXPECT_EQ(rndundead(5, 3, 0, 10, 9), plain[s]) << seed;
    EXPECT_EQ(land[3].corpses[1], 0) << "never below 0";
    EXPECT_EQ(land[3].corpses[0], 1);
  }
}

TEST_F(Abilities, LongDeadAlwaysDrawTheBaseFirst) {
  seedrandom(77);
  int32_t base = 191 + peekrandom(6);
  EXPECT_EQ(rndindepmnr(22, 0), base);
  int32_t next = random(1000);
  EXPECT_EQ(next, nextafter(77, 2)) << "the base and the chance";
  seedrandom(77);
  EXPECT_EQ(rndindepmnr2(26, 0), 198);
  next = random(1000);
  EXPECT_EQ(next, nextafter(77, 1));
  seedrandom(77);
  EXPECT_EQ(rndindepmnr2(26, 100), 1715);
  EXPECT_EQ(rndindepmnr2(27, 100), 198);
}

// A pinned sequence over every nation row of the three pickers.
TEST_F(Abilities, GoldenListOfRaisedTypes) {
  gameinfo.era = 2;
  std::vector<int32_t> got;
  seedrandom(2024);
  const int32_t nations[] = {51, 46, 87, 88, 15, 26, 6, 33, 7, 30, 28, 5};
  for (int32_t n : nations) {
    land[3].corpses[0] = 2;
    land[3].corpses[1] = 6;
    got.push_back(rndundead(n, 3, 70, 30, 1));
    got.push_back(rndindepmnr(n, 80));
    got.push_back(rndindepmnr2(n, 50));
  }
  const std::vector<int32_t> want = {
      2119, 316, 198, 915, 196, 198, 914,  191, 198, 915,  191, 198,  //
      921,  618, 198, 1725, 194, 198, 914, 1657, 198, 915, 2122, 198,  //
      914, 2123, 198, 915,  193, 198, 914,  192, 198, 915,  191, 198};
  EXPECT_EQ(got, want);
}

}  // namespace

}  // namespace rules_abilities_test_file
