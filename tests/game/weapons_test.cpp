// Item slots, weapon and armor choice, protection, size and hit location.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_armor.h"
#include "game/rules_protection.h"
#include "game/rules_size.h"
#include "game/rules_slots.h"
#include "game/rules_weapons.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace {

// These are row numbers in mondata. LostNaturalWeapons goes on with 6915 to 6919, so a new type
// here needs a number outside that run.
enum { HUMAN = 6910, RIDER = 6911, STATUE = 6912, HYDRA = 6913, TREE = 6914 };
enum { OWNER = 7, LAND = 3 };
// Weapons past the shipped rows.
enum { SWORD = 1500, PIKE = 1501, BITE = 1502, BOW = 1503, SLING = 1504, KICK = 1505, CLAW = 1506, TAIL = 1507,
       ARBALEST = 1508, DAGGER = 1509 };
// Armors past the shipped rows.
enum { HELMET = 800, MAIL = 801, BUCKLER = 802, CAP = 803, BRACERS = 804, TOWER = 805 };
// Bits of a weapon row's flags. A TWOHANDED weapon turns into a fist when two hands are not free,
// and a BONUS weapon stays usable when shields, a lost arm or hand items close the ordinary slots.
constexpr uint64_t TWOHANDED = 0x2, BONUS = 0x8000000;

// A range of 0 puts the weapon in the melee list read through gmw, and a range above 0 in the
// missile list read through getmissile. The length counts for minweaponlen, which is expected to
// be the shortest in the melee list.
void weapon(int32_t w, int16_t range, uint64_t flags, int16_t len = 1) {
  weaponrow &r = testweapon(w);
  r.range = range;
  r.flags = flags;
  r.len = len;
}

// The pairs are body part and protection, stored side by side from entry 0, and the list must fit
// the row's arrays. The type numbers are those gear gives to items of the same kind, such as 4 for
// a shield and 6 for a helmet, which is how worn armor finds the natural piece it replaces.
void armor(int32_t a, uint16_t type, std::initializer_list<std::pair<int, int>> prot, int16_t def = 0) {
  armorrow &r = testarmor(a);
  r.type = type;
  r.def = def;
  int i = 0;
  for (auto &p : prot) {
    r.protpart[i] = (uint16_t)p.first;
    r.protval[i++] = (int16_t)p.second;
  }
}

// The type's natural weapons and armors are exactly these.
void arm(int32_t mnr, std::initializer_list<int> weapons, std::initializer_list<int> armors = {}) {
  // Clearing first matters because tests arm the same type more than once, and a shorter second
  // list would otherwise keep the tail of the first. The lists are read from the type at each
  // query, so units already placed change with it.
  memset(mondata[mnr].weapons, 0, sizeof mondata[mnr].weapons);
  memset(mondata[mnr].armors, 0, sizeof mondata[mnr].armors);
  int i = 0;
  for (int w : weapons) mondata[mnr].weapons[i++] = (int16_t)w;
  i = 0;
  for (int a : armors) mondata[mnr].armors[i++] = (int16_t)a;
}

// An item row that is a weapon or an armor.
int32_t gear(int32_t row, int8_t type, int16_t w, int16_t a = 0) {
  // Returns the row so that the call can stand inside the assignment to a commander's slot. The
  // types used are 1 and 2 for weapons held in one and two hands, 4 for shields, 5 for body armor,
  // 6 for helmets and 8 for the misc slots.
  makeitem(row, {});
  itemdata[row].type = type;
  itemdata[row].weapon = w;
  itemdata[row].armor = a;
  return row;
}

// Starts each test from an emptied game with the same types, weapons and armors. The types carry
// no natural weapons or armors until a test calls arm, which is what lets FallbackWeapons work
// without further setup.
class Gear : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(10);
    maketype(HUMAN, "Test Human", 10);
    maketype(RIDER, "Test Rider", 15);
    mondata[RIDER].flags = MF_MOUNTED;
    maketype(STATUE, "Test Statue", 30);
    mondata[STATUE].flags = MF_IMMOBILE | MF_NOITEM;
    maketype(HYDRA, "Test Hydra", 40);
    addtypefx(HYDRA, 182, 0x3b86);  // three heads
    maketype(TREE, "Test Tree", 40);
    weapon(SWORD, 0, 0);
    weapon(PIKE, 0, TWOHANDED, 3);
    weapon(BITE, 0, BONUS);
    weapon(BOW, 10, TWOHANDED);
    weapon(SLING, 8, 0);
    weapon(KICK, 0, BONUS);
    weapon(CLAW, 0, 0, 0);
    weapon(TAIL, 0, 0);
    weapon(ARBALEST, 12, BONUS);
    weapon(DAGGER, 0, 0, 0);
    armor(HELMET, 6, {{AP_HEAD, 9}});
    armor(MAIL, 5, {{AP_BODY, 8}, {AP_ARM, 4}});
    armor(BUCKLER, 4, {{AP_SHIELD, 3}}, 2);
    armor(CAP, 6, {{AP_HEAD, 2}});
    armor(BRACERS, 8, {{AP_ARM, 2}, {AP_WHOLE, 1}});
    armor(TOWER, 4, {{AP_SHIELD, 6}}, 4);
  }
  // Collects the list until gmw answers 0, so a gap would show up as a list cut short. The cap of
  // 20 stops the loop even if the end is missing.
  static std::vector<int32_t> melee(int32_t u) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < 20 && gmw(u, i); i++) v.push_back(gmw(u, i));
    return v;
  }
  // The index counts missile weapons and not weapon slots: with a sword in natural slot 0 and a
  // sling in slot 1, getmissile gives the sling at index 0.
  static std::vector<int32_t> missiles(int32_t u) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < 20 && getmissile(u, i); i++) v.push_back(getmissile(u, i));
    return v;
  }
  static std::vector<int32_t> armors(int32_t u) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < 20 && getarmor(u, i); i++) v.push_back(getarmor(u, i));
    return v;
  }
  using list = std::vector<int32_t>;
};

// Slots can be asked for a unit or, with -1 as the unit, for a bare type. The unit form also takes
// in arms gained or lost and heads lost.
TEST_F(Gear, SlotsFromTheMask) {
  using K = std::vector<int32_t>;
  auto kinds = [](int32_t u, int32_t mnr) {
    K k;
    // Slot numbers run from 0 without gaps and the kind 0 ends them, so the position in the result
    // is also the index into a commander's items.
    for (int32_t n = 0; slotfor(u, mnr, n); n++) k.push_back(slotfor(u, mnr, n));
    return k;
  };
  EXPECT_EQ(kinds(-1, HUMAN), (K{1, 1, 2, 3, 4, 5, 5}));
  EXPECT_EQ(kinds(-1, RIDER), (K{1, 1, 2, 3, 5, 5}));
  EXPECT_EQ(kinds(-1, STATUE), (K{5, 5}));
  // The mask 0x3b86 has eight bits set and eight slots come out: two hands, three heads, one of
  // kind 4 and two misc slots, with no body slot.
  EXPECT_EQ(kinds(-1, HYDRA), (K{1, 1, 2, 2, 2, 4, 5, 5}));
  addtypefx(TREE, 182, 1);
  EXPECT_EQ(kinds(-1, TREE), K{}) << "bit 0x1 alone is no slots";
  EXPECT_EQ(kinds(-1, -1), K{});

  int32_t u = placeunit(HUMAN, OWNER, LAND);
  giveownfx(u, {{361, 1}});
  EXPECT_EQ(kinds(u, -1), (K{1, 1, 1, 2, 3, 4, 5, 5})) << "an extra arm";
  EXPECT_EQ(gethands(u), 3);
  giveownfx(u, {{600, 1}});
  // One hand is left, counted down from the type's two and not from the three of the step before.
  EXPECT_EQ(kinds(u, -1), (K{1, 2, 3, 4, 5, 5})) << "a lost arm";
  EXPECT_EQ(countslots(u, -1, SK_HAND), 1);
  int32_t h = placeunit(HYDRA, OWNER, LAND);
  // countslots and headsleft see the lost head and give 3 - 1 = 2, while nbrheads still gives 3,
  // so the two head counts must not be swapped for one another.
  unit[h].aff |= AFF_LOSTHEAD;
  EXPECT_EQ(countslots(h, -1, SK_HEAD), 2);
  EXPECT_EQ(nbrheads(h), 3) << "counted from the type";
  EXPECT_EQ(headsleft(h), 2);
}

// The index n counts filled slots of the kind. Hand slot 0 is empty here, so the item in slot 1 is
// number 0 and there is no number 1. A commander of -1 gives 0.
TEST_F(Gear, NthFilledSlotOfAKind) {
  int32_t c = placecom(HUMAN, OWNER, LAND);
  com[c].items[1] = 901;
  com[c].items[5] = 905;
  com[c].items[6] = 906;
  // A human has slots 0 to 6, so this item belongs to no slot, and the third misc item asked for
  // below must come out as 0.
  com[c].items[9] = 999;  // beyond the type's slots
  EXPECT_EQ(nthslotitem(c, SK_HAND, 0), 901);
  EXPECT_EQ(nthslotitem(c, SK_HAND, 1), 0);
  EXPECT_EQ(nthslotitem(c, SK_MISC, 0), 905);
  EXPECT_EQ(nthslotitem(c, SK_MISC, 1), 906);
  EXPECT_EQ(nthslotitem(c, SK_MISC, 2), 0);
  EXPECT_EQ(nthslotitem(-1, SK_HAND, 0), 0);
}

// With no natural weapon the rules supply exactly one, chosen by the type and the arms left. A
// human kicks with or without arms, a mounted type uses its fist and, with both arms lost, its
// head, and an immobile one gets nothing.
TEST_F(Gear, FallbackWeapons) {
  struct {
    int32_t mnr, lostarms;
    list want;
  } cases[] = {
      {HUMAN, 0, {W_USELESSKICK}},
      {HUMAN, 2, {W_USELESSKICK}},
      {RIDER, 0, {W_FIST}},
      {RIDER, 2, {W_HEADBUTT}},
      {STATUE, 0, {}},
  };
  for (auto &t : cases) {
    int32_t u = placeunit(t.mnr, OWNER, LAND);
    if (t.lostarms) giveownfx(u, {{600, t.lostarms}});
    EXPECT_EQ(melee(u), t.want) << t.mnr << " " << t.lostarms;
    EXPECT_EQ(gmw(u, 1), 0);
  }
}

// The bow has a range and so stays out of the melee list in all these checks. The pike of length 3
// and the bite of length 1 give a shortest length of 1.
TEST_F(Gear, NaturalWeaponsByHands) {
  arm(HUMAN, {PIKE, BITE, BOW});
  int32_t u = placeunit(HUMAN, OWNER, LAND);
  EXPECT_EQ(melee(u), (list{PIKE, BITE}));
  EXPECT_EQ(minweaponlen(u), 1);
  giveownfx(u, {{600, 1}});
  EXPECT_EQ(melee(u), (list{W_FIST, BITE})) << "one arm: the two-handed weapon is a fist";
  // The sword in slot 0 still has its arm. The claw in slot 1 has no bonus flag and is dropped,
  // not turned into a fist as the pike was.
  arm(HUMAN, {SWORD, CLAW, BOW});
  EXPECT_EQ(melee(u), (list{SWORD})) << "one arm: the second weapon must be a bonus one";
  // A unit with no melee weapon reports 100, a value longer than any real weapon in these tests.
  EXPECT_EQ(minweaponlen(placeunit(STATUE, OWNER, LAND)), 100);
}

// Shields close natural slots from slot 1 downwards: one shield closes slot 1, two close 0 and 1.
// A closed slot still works for a bonus weapon, and the kick in slot 2 is not touched.
TEST_F(Gear, ShieldsTakeHandsFromNaturalWeapons) {
  arm(HUMAN, {SWORD, CLAW, KICK});
  int32_t c = placecom(HUMAN, OWNER, LAND);
  int32_t u = com[c].unr;
  EXPECT_EQ(melee(u), (list{SWORD, CLAW, KICK}));
  com[c].items[0] = (int16_t)gear(950, 4, 0, BUCKLER);
  EXPECT_EQ(melee(u), (list{SWORD, KICK})) << "one shield: slot 1 needs a bonus weapon";
  com[c].items[1] = (int16_t)gear(951, 4, 0, TOWER);
  EXPECT_EQ(melee(u), (list{KICK})) << "two shields: slots 0 and 1 need bonus weapons";
  // Bonus weapons now fill slots 0 and 1 and survive both shields. The pike in slot 2 passes the
  // slot rule but finds no free hands, so a fist takes its place.
  arm(HUMAN, {BITE, KICK, PIKE});
  EXPECT_EQ(melee(u), (list{BITE, KICK, W_FIST}));
}

// The expected order is hand items, then natural weapons that still count, then weapons of misc
// items. The pike in hand pushes out the plain claw but not the bonus bite.
TEST_F(Gear, HandItemsComeFirstThenBonusAndOtherSlots) {
  arm(HUMAN, {CLAW, BITE, BOW});
  int32_t c = placecom(HUMAN, OWNER, LAND);
  int32_t u = com[c].unr;
  com[c].items[1] = (int16_t)gear(952, 2, PIKE);
  com[c].items[5] = (int16_t)gear(953, 8, DAGGER);
  com[c].items[3] = (int16_t)gear(954, 5, SWORD, MAIL);  // a body item's weapon is not used
  EXPECT_EQ(melee(u), (list{PIKE, BITE, DAGGER}));
  EXPECT_EQ(minweaponlen(u), 0);
  // This bit turns the weapon held in the hands into a fist, while the bite and the dagger of the
  // misc slot stay as they were.
  unit[u].aff |= 0x40000000;
  EXPECT_EQ(melee(u), (list{W_FIST, BITE, DAGGER}));
}

// Runs uas over types picked by number, as 138 to 981 with no weapons listed, and over types
// picked by a weapon they carry. Weapon 68 is found at index 1 or 2 but not at index 3, and weapon
// 71 is not lost when it is the only one. The spare output starts at 7 to prove that uas writes 0
// there.
TEST_F(Gear, LostNaturalWeapons) {
  int32_t lost, repl, flag, spare = 7;
  char text[UASTEXTLEN];
  struct {
    int32_t mnr;
    list weapons;
    int32_t want, lost, repl, flag;
    const char *text;
  } cases[] = {
      {138, {}, 1, 38, 358, 0, "Lost a few snakes"},
      {608, {}, 1, 20, 346, 0, "Beak chopped off"},
      {981, {}, 1, 240, 0, 0, "Lost some good attack branches"},
      {973, {}, 1, 85, 0, 1, "Lost a few tentacles"},
      {6915, {1, 68}, 1, 68, 0, 1, "Tail chopped off"},
      {6916, {1, 2, 68}, 1, 68, 0, 1, "Tail chopped off"},
      {6917, {1, 2, 3, 68}, 0, 0, 0, 0, ""},
      {6918, {71, 5}, 1, 71, 0, 1, "Lost some sleep vines"},
      {6919, {71}, 0, 0, 0, 0, ""},
  };
  for (auto &t : cases) {
    maketype(t.mnr, "Test Monster", 10);
    int i = 0;
    for (int32_t w : t.weapons) mondata[t.mnr].weapons[i++] = (int16_t)w;
    int32_t u = placeunit(t.mnr, OWNER, LAND);
    EXPECT_EQ(uas(u, &lost, &repl, &flag, &spare, text), t.want) << t.mnr;
    EXPECT_EQ(lost, t.lost) << t.mnr;
    EXPECT_EQ(repl, t.repl) << t.mnr;
    EXPECT_EQ(flag, t.flag) << t.mnr;
    EXPECT_EQ(spare, 0);
    EXPECT_STREQ(text, t.text);
    EXPECT_EQ(uas(u, nullptr, nullptr, nullptr, nullptr, nullptr), t.want) << "outputs may be absent";
  }
  EXPECT_EQ(uas(-1, &lost, nullptr, nullptr, nullptr, nullptr), 0);
}

// Type 608 loses weapon 20 and gets 346, as in the table of the test before. With weapon 20 in two
// slots, the first is replaced and the second stays.
TEST_F(Gear, ReplacementOnlyForMeleeAndOnlyOnce) {
  maketype(608, "Test Bird", 10);
  weapon(20, 0, 0);
  weapon(346, 0, 0);
  arm(608, {20, 20});
  int32_t u = placeunit(608, OWNER, LAND);
  EXPECT_EQ(melee(u), (list{20, 20}));
  unit[u].aff |= AFF_LOSTPART;
  EXPECT_EQ(melee(u), (list{346, 20}));
  maketype(462, "Test Scorpion", 10);
  weapon(144, 3, 0);
  arm(462, {CLAW, 144});
  u = placeunit(462, OWNER, LAND);
  unit[u].aff |= AFF_LOSTPART;
  EXPECT_EQ(missiles(u), (list{144})) << "a lost missile weapon still shoots";
  // Weapon 85 is lost without a replacement, so its slot vanishes from the list and the claw moves
  // up to index 0.
  maketype(438, "Test Squid", 10);
  weapon(85, 0, 0);
  arm(438, {85, CLAW});
  u = placeunit(438, OWNER, LAND);
  unit[u].aff |= AFF_LOSTPART;
  EXPECT_EQ(melee(u), (list{CLAW})) << "no replacement drops it";
}

// The last filled hand decides which natural missiles count. If it holds a shield they all do; if
// it holds a weapon just the bonus ones do, so the sling goes and the arbalest stays.
TEST_F(Gear, MissileListFollowsTheLastHandItem) {
  arm(HUMAN, {SWORD, SLING, ARBALEST});
  int32_t c = placecom(HUMAN, OWNER, LAND);
  int32_t u = com[c].unr;
  EXPECT_EQ(missiles(u), (list{SLING, ARBALEST}));
  int32_t sword = gear(960, 1, SWORD), shield = gear(961, 4, 0, BUCKLER), bow = gear(962, 2, BOW);
  com[c].items[0] = (int16_t)sword;
  com[c].items[1] = (int16_t)shield;
  EXPECT_EQ(missiles(u), (list{SLING, ARBALEST})) << "sword then shield: the natural list";
  com[c].items[0] = (int16_t)shield;
  com[c].items[1] = (int16_t)sword;
  EXPECT_EQ(missiles(u), (list{ARBALEST})) << "shield then sword: the item list";
  // With the bow as the last hand item the order is the same as for melee: hand item, natural
  // bonus weapon, then the misc item in slot 6.
  com[c].items[0] = (int16_t)bow;
  com[c].items[1] = 0;
  com[c].items[6] = (int16_t)gear(963, 8, SLING);
  EXPECT_EQ(missiles(u), (list{BOW, ARBALEST, SLING}));
  // The bow held in the hands drops out with no fist in its place, since a fist is no missile
  // weapon.
  unit[u].aff |= 0x40000000;
  EXPECT_EQ(missiles(u), (list{ARBALEST, SLING}));
}

TEST_F(Gear, NaturalArmorOfAPlainUnit) {
  arm(HUMAN, {}, {HELMET, BUCKLER, MAIL});
  int32_t u = placeunit(HUMAN, OWNER, LAND);
  EXPECT_EQ(armors(u), (list{HELMET, BUCKLER, MAIL}));
  giveownfx(u, {{600, 1}});
  EXPECT_EQ(armors(u), (list{HELMET, MAIL})) << "a lost arm drops the shield";
  EXPECT_EQ(hasshld(u), 0);
  // This bit takes away all natural armor at once, and the test below shows that worn items are
  // spared.
  unit[u].aff |= 0x400;
  EXPECT_EQ(armors(u), list{});
  // The call runs in a child process, so the exit does not end the test run. MAXUNITS is the first
  // number past the valid units.
  EXPECT_EXIT(getarmor(MAXUNITS, 0), testing::ExitedWithCode(1), "getarmor: bad unr");
}

// Worn armor pushes out natural armor of its own type: the cap of type 6 takes the helmet's place.
// The bracers are of type 8, match no natural piece and are added at the end.
TEST_F(Gear, ItemArmorReplacesItsKind) {
  arm(HUMAN, {}, {HELMET, MAIL, BUCKLER});
  int32_t c = placecom(HUMAN, OWNER, LAND);
  int32_t u = com[c].unr;
  EXPECT_EQ(armors(u), (list{HELMET, MAIL, BUCKLER}));
  EXPECT_EQ(getshlddef(u), 2);
  EXPECT_EQ(getshldprt(u), 3);
  com[c].items[2] = (int16_t)gear(970, 6, 0, CAP);
  com[c].items[5] = (int16_t)gear(971, 8, 0, BRACERS);
  EXPECT_EQ(armors(u), (list{CAP, MAIL, BUCKLER, BRACERS}));
  com[c].items[0] = (int16_t)gear(972, 2, PIKE);
  EXPECT_EQ(armors(u), (list{CAP, MAIL, BRACERS})) << "two hands used: no natural shield";
  // Unlike the natural buckler, a shield worn as an item counts even beside a two-handed weapon.
  // Its defence of 4 is then the one reported.
  com[c].items[1] = (int16_t)gear(973, 4, 0, TOWER);
  EXPECT_EQ(armors(u), (list{CAP, MAIL, TOWER, BRACERS}));
  EXPECT_EQ(hasshld(u), 1);
  EXPECT_EQ(getshlddef(u), 4);
  unit[u].aff |= 0x400;
  EXPECT_EQ(armors(u), (list{CAP, TOWER, BRACERS})) << "only the natural armor is destroyed";
}

// Protection of a part is the sum of the armor entries that name it. AP_WHOLE entries count too,
// except for the shield, so the bracers give an arm 2 + 1 = 3 and a leg 1.
TEST_F(Gear, ProtectionPerBodyPart) {
  arm(HUMAN, {}, {HELMET, MAIL});
  int32_t u = placeunit(HUMAN, OWNER, LAND);
  struct {
    int32_t part, want;
  } cases[] = {{AP_HEAD, 9}, {AP_BODY, 8}, {AP_ARM, 4}, {AP_LEG, 0}};
  for (auto &t : cases) EXPECT_EQ(slotprot(u, t.part), t.want) << t.part;
  unit[u].ben |= 0x40;
  EXPECT_EQ(slotprot(u, AP_ARM), 7) << "+3 per matching entry";
  unit[u].ben = 0;
  arm(HUMAN, {}, {BRACERS});
  EXPECT_EQ(slotprot(u, AP_ARM), 3);
  EXPECT_EQ(slotprot(u, AP_LEG), 1) << "whole body";
  EXPECT_EQ(slotprot(u, AP_SHIELD), 0) << "whole body does not reach the shield";
  giveownfx(u, {{191, 2}});
  land[LAND].scales[2] = 3;
  EXPECT_EQ(slotprot(u, AP_LEG), 1 + 6) << "ice protection in the cold";
}

// The helmet's 9 is divided by the heads still present and rounded down: 9 / 3 = 3 at first, then
// 9 / 2 = 4 after one is lost.
TEST_F(Gear, HeadProtectionIsSharedAmongHeads) {
  arm(HYDRA, {}, {HELMET});
  int32_t h = placeunit(HYDRA, OWNER, LAND);
  EXPECT_EQ(slotprot(h, AP_HEAD), 3) << "one helmet over three heads";
  unit[h].aff |= AFF_LOSTHEAD;
  EXPECT_EQ(slotprot(h, AP_HEAD), 4) << "over the two left";
}

TEST_F(Gear, CombinedProtection) {
  struct {
    int32_t a, n, want;
  } cases[] = {{20, 30, 35}, {0, 0, 0}, {0, 25, 25}, {10, 0, 10}, {39, 40, 40}, {40, 10, 40}, {60, 30, 40}};
  // The results fit a + n - a * n / 40 with a ceiling of 40. For 20 and 30 that is 50 - 15 = 35;
  // for 60 and 30 it would be 45 and the ceiling gives 40.
  for (auto &t : cases) EXPECT_EQ(combineprot(t.a, t.n), t.want) << t.a << " " << t.n;
  arm(HUMAN, {}, {MAIL, HELMET, BRACERS});  // head 10, body 9, arm 7, leg 1
  int32_t u = placeunit(HUMAN, OWNER, LAND);
  EXPECT_EQ(getheadprot(u, 0, 0), 10);
  // The body counts twice, as 2 * 9 = 18, beside one arm and one leg, hence the divisor 4. With
  // the head it is 5: 26 / 4 = 6 and 36 / 5 = 7, both rounded down.
  EXPECT_EQ(getbodyprot(u, 0, 0), (18 + 7 + 1) / 4);
  EXPECT_EQ(getprot(u, 0, 0), (10 + 18 + 7 + 1) / 5);
  mondata[HUMAN].prot = 30;
  EXPECT_EQ(getheadprot(u, 0, 0), combineprot(10, 30));
  mondata[HUMAN].prot = 0;
  // The head then leaves the average altogether, and the divisor falls from 5 to 4 instead of a
  // zero being averaged in.
  unit[u].aff |= AFF_LOSTHEAD;  // a one-headed type has no head left
  EXPECT_EQ(getprot(u, 0, 0), (18 + 7 + 1) / 4);
  unit[u].aff &= ~AFF_LOSTHEAD;
  giveownfx(u, {{191, 2}});
  land[LAND].scales[2] = 3;  // ice protection 6 on every part but the shield
  unit[u].ben |= 0x40;       // and 3 more for each armour's entry
  const int32_t head = slotprot(u, AP_HEAD), body = slotprot(u, AP_BODY), arm = slotprot(u, AP_ARM),
                leg = slotprot(u, AP_LEG);
  EXPECT_EQ(leg, 1 + 3 + 6) << "the whole-body entry of the bracers";
  // Just a floor is checked, because both the helmet and the bracers have an entry that reaches
  // the head and the bonus of 3 may count for both.
  EXPECT_GE(head, 10 + 3 + 6);
  EXPECT_EQ(getbodyprot(u, 0, 0), (2 * body + arm + leg) / 4) << "the parts asked together as one by one";
  EXPECT_EQ(getprot(u, 0, 0), (head + 2 * body + arm + leg) / 5);
}

// The pairs with the same bit show a floor and an addition. Under 0x10000 a protection of 12 gives
// the floor 15, while 14 gives 16. With two bits set, as in 0x10010, the higher floor of 15 wins
// over 10.
TEST_F(Gear, NaturalProtection) {
  struct {
    int16_t prot;
    uint64_t ben, ben2;
    int32_t want;
  } cases[] = {
      {5, 0x10000000, 0, 20}, {18, 0x10000000, 0, 21}, {12, 0x10000, 0, 15}, {14, 0x10000, 0, 16},
      {3, 0x10, 0, 10},       {3, 0x10010, 0, 15},     {3, 0, 0x20000, 7},   {3, 0x100, 0, 4},
  };
  for (auto &t : cases) {
    mondata[HUMAN].prot = t.prot;
    int32_t u = placeunit(HUMAN, OWNER, LAND);
    unit[u].ben = t.ben;
    unit[u].ben2 = t.ben2;
    EXPECT_EQ(getnatprot(u, 0, 0), t.want) << t.prot << std::hex << " " << t.ben << " " << t.ben2;
  }
  mondata[HUMAN].prot = 3;
  int32_t u = placeunit(HUMAN, OWNER, LAND);
  // The 40 of ability 299 is cut to 25, so 3 + 25 = 28. The 30 of ability 382 replaces that sum
  // when it is higher and the weapon is mundane, and is not added to it.
  giveownfx(u, {{299, 40}, {382, 30}});
  EXPECT_EQ(getnatprot(u, 0, 0), 28) << "ability 299 at most 25; a magic weapon ignores invulnerability";
  EXPECT_EQ(getnatprot(u, 0x200000, 0), 30) << "a mundane weapon meets it";
  int32_t c = placecom(HUMAN, OWNER, LAND);
  com[c].paths[3] = 2;
  com[c].heroab = 6;
  com[c].herolvl = 70;
  EXPECT_EQ(getnatprot(com[c].unr, 0, 0), 3 + 2 + 2) << "earth path and hero toughness";
}

// getsizediff is more than the change in getsize. With both growth bits at size 3, getsize gives 4
// while getsizediff gives 2; at size 4 they give 5 and 1.
TEST_F(Gear, SizeAndSizeChange) {
  constexpr uint64_t ENLARGED = 0x80000000, GROWN = 0x100ull << 32, SHRUNK = 0x1ull << 32;
  struct {
    int16_t size;
    uint64_t ben, aff;
    int32_t size2, diff;
  } cases[] = {
      {2, 0, 0, 2, 0},          {3, GROWN, 0, 4, 1},      {4, GROWN, 0, 4, 0},
      {6, ENLARGED, 0, 6, 0},   {5, ENLARGED, 0, 6, 1},   {1, 0, SHRUNK, 0, 0},
      {2, 0, SHRUNK, 1, -1},    {3, ENLARGED | GROWN, 0, 4, 2}, {4, ENLARGED | GROWN, 0, 5, 1},
  };
  for (auto &t : cases) {
    mondata[HUMAN].size = t.size;
    int32_t u = placeunit(HUMAN, OWNER, LAND);
    unit[u].ben = t.ben;
    unit[u].aff = t.aff;
    EXPECT_EQ(getsize(u), t.size2) << t.size << std::hex << " " << t.ben << " " << t.aff;
    EXPECT_EQ(getsizediff(u), t.diff) << t.size << std::hex << " " << t.ben << " " << t.aff;
  }
  // The two handle a bad unit differently: getsize answers 0 for -1, while getsizediff stops the
  // program for a number past highestunit.
  EXPECT_EQ(getsize(-1), 0);
  EXPECT_EXIT(getsizediff(highestunit + 1), testing::ExitedWithCode(1), "getsizediff: bad unr");
}

// Peeks at the coming draw and then checks the location made from it. This holds as long as the
// rules take a single draw of 10 per hit, so an extra draw inside randhitloc or hitloc would break
// the test.
TEST_F(Gear, HitLocations) {
  seedrandom(17);
  const int32_t plain[10] = {4, 4, 2, 2, 2, 2, 2, 3, 3, 1};
  for (int i = 0; i < 40; i++) {
    int32_t r = peekrandom(10);
    EXPECT_EQ(randhitloc(), plain[r]) << r;
  }
  mondata[HUMAN].size = 2;
  mondata[TREE].size = 4;
  int32_t man = placeunit(HUMAN, OWNER, LAND), tree = placeunit(TREE, OWNER, LAND);
  // The diffs in the remarks fit target size minus attacker size minus length plus 1: man against
  // tree with length 2 is 4 - 2 - 2 + 1 = 1. At 1 the draw for location 1 becomes 4; at 2 the
  // draws for location 2 do so as well.
  struct {
    int32_t att, tgt, len;
    int32_t want[10];
  } cases[] = {
      {man, man, 1, {4, 4, 2, 2, 2, 2, 2, 3, 3, 1}},   // diff 0
      {man, tree, 2, {4, 4, 2, 2, 2, 2, 2, 3, 3, 4}},  // diff 1: heads out of reach
      {man, tree, 1, {4, 4, 4, 4, 4, 4, 4, 3, 3, 4}},  // diff 2
      {tree, man, 1, {4, 4, 2, 2, 2, 2, 2, 3, 3, 1}},  // diff -2
  };
  for (auto &t : cases)
    for (int i = 0; i < 30; i++) {
      int32_t r = peekrandom(10);
      EXPECT_EQ(hitloc(t.att, t.tgt, t.len), t.want[r]) << r;
    }
  dbglevel = 2;
  dbgreset();
  seedrandom(3);
  int32_t r = peekrandom(10);
  int32_t loc = hitloc(man, tree, 5);
  char want[200];
  // Length 5 gives 4 - 2 - 5 + 1 = -2, so the man reaches all of the tree and the plain table
  // applies. The text must match the log line exactly, including the line end.
  snprintf(want, sizeof want, "hitloc Test Human strikes Test Tree wl5 diff-2 -> %d\n", loc);
  EXPECT_EQ(readlog(), want);
  EXPECT_EQ(loc, plain[r]);
  dbgreset();
  hitloc(-1, tree, 1);
  EXPECT_EQ(readlog(), "") << "no line for an invalid unit";
}

}  // namespace
