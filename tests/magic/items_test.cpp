// Magic items going into and out of a commander's slots, the flags they give
// his unit, and his gems in battle.
#include <gtest/gtest.h>
#include <string>
#include "game/armies.h"
#include "game/fxcodes.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_slots.h"
#include "game/unithooks.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "magic/items.h"
#include "magic/magicinit.h"
#include "tests/magic/magicfixture.h"

namespace {

enum { HERO = 6950, FOOTLESS = 6951, OWNER = 5 };
// The rows run on from 980, so the log's "Test Item 982" is SHIELD and "Test Item 984" is AMULET.
enum { SWORD = 980, GREATSWORD, SHIELD, RING, AMULET, BOOTS, CURSED, EYE, ARMLESS };

// One hero with bare slots and a row of made-up items. Type 1 goes in one hand, 2 takes both, 4 is
// a shield, 7 boots and 8 a miscellaneous item.
class Items : public MagicTest {
 protected:
  void SetUp() override {
    MagicTest::SetUp();
    maketype(HERO, "Test Hero", 20);
    maketype(FOOTLESS, "Test Serpent", 20);
    // Ability 182 gives this type its own set of slots, one without a place for boots.
    addtypefx(FOOTLESS, 182, 0x2 | 0x4 | 0x80 | 0x400 | 0x1000);
    item(SWORD, 1);
    item(GREATSWORD, 2);
    item(SHIELD, 4);
    item(RING, 8).ben = 0x8;
    item(AMULET, 8).ben2 = 0x1;
    item(BOOTS, 7);
    item(CURSED, 8).aff = 0x8000 | 0x2;
    item(EYE, 8);
    itemdata[EYE].fxid[0] = 370;
    itemdata[EYE].fxval[0] = 1;
    item(ARMLESS, 8);
    itemdata[ARMLESS].fxid[0] = 371;
    itemdata[ARMLESS].fxval[0] = 1;
    c = placecom(HERO, OWNER, 3);
    u = com[c].unr;
    // The tests write com[c].items by index, so the layout is pinned first: 0 and 1 are hands, 2
    // the head, 5 and 6 miscellaneous, and 7 no slot.
    ASSERT_EQ(slotfor(u, -1, 0), SK_HAND);
    ASSERT_EQ(slotfor(u, -1, 1), SK_HAND);
    ASSERT_EQ(slotfor(u, -1, 2), SK_HEAD);
    ASSERT_EQ(slotfor(u, -1, 5), SK_MISC);
    ASSERT_EQ(slotfor(u, -1, 6), SK_MISC);
    ASSERT_EQ(slotfor(u, -1, 7), SK_NONE);
  }
  // Returns the row by reference, so the caller can set a flag on the same line.
  itemrow &item(int32_t row, int8_t type) {
    makeitem(row, {});
    itemdata[row].type = type;
    return itemdata[row];
  }
  int32_t labcount(int32_t it) {
    int32_t n = 0;
    for (int16_t i : kingdom[OWNER].labitems) n += i == it;
    return n;
  }
  // Counts whatever lies in the laboratory, which shows up an unexpected item that labcount was
  // not asked about.
  int32_t labfilled() {
    int32_t n = 0;
    for (int16_t i : kingdom[OWNER].labitems) n += i > 0;
    return n;
  }
  int32_t c = -1, u = -1;
};

// getitem returns the slot it filled, or a negative number when it refuses: -10 for full hands,
// -15 for full miscellaneous slots. It does not push out what is already carried.
TEST_F(Items, ItemsGoIntoTheFirstFreeSlotOfTheirKind) {
  EXPECT_EQ(getitem(c, SWORD), 0);
  EXPECT_EQ(getitem(c, SHIELD), 1);
  EXPECT_EQ(getitem(c, SWORD), -10) << "both hands are full";
  EXPECT_EQ(getitem(c, RING), 5);
  EXPECT_EQ(getitem(c, RING), 6);
  EXPECT_EQ(getitem(c, AMULET), -15);
  EXPECT_EQ(getitem(c, BOOTS), 4);
  std::string log = readlog();
  EXPECT_NE(log.find("cnr 0 got Test Item 980\n"), std::string::npos) << log;
  EXPECT_NE(log.find("cnr 0 failed to get Test Item 984\n"), std::string::npos) << log;
  EXPECT_EQ(unit[u].ben & 0x8, 0x8u) << "getitem refreshes the flags";
}

// Refusals come in two strengths. A missing slot kind, commander, unit or item gives -20, while
// item 1000 ends the program, as does commander -1 in getitemf, though getitem only refuses him.
TEST_F(Items, RefusalsOfGetitem) {
  int32_t serpent = placecom(FOOTLESS, OWNER, 3);
  EXPECT_EQ(getitem(serpent, BOOTS), -20) << "no slot of that kind at all";
  EXPECT_EQ(getitem(-1, SWORD), -20);
  EXPECT_EQ(getitem(c, 0), -20);
  setcomunr(serpent, -1);
  EXPECT_EQ(getitem(serpent, SWORD), -20);
  EXPECT_NE(childexit([&] { getitem(c, 1000); }), 0);
  EXPECT_NE(readlog().find("getitem: bad item"), std::string::npos);
  EXPECT_NE(childexit([] { getitemf(-1, 980, 0); }), 0);
  EXPECT_NE(readlog().find("getitemf: bad cnr"), std::string::npos);
}

// getitem needs both hands free for a type 2 item. getitemf makes room instead: it clears the
// second hand as well and, in mode 2, sends what it finds to the laboratory.
TEST_F(Items, TwoHandedWeaponsTakeBothHandsAndDisplaceIntoTheLaboratory) {
  com[c].items[1] = SWORD;
  EXPECT_EQ(getitem(c, GREATSWORD), -10) << "slot 0 is free but the hand after it is not";
  EXPECT_EQ(getitemf(c, GREATSWORD, 2), 0);
  EXPECT_EQ(com[c].items[0], GREATSWORD);
  EXPECT_EQ(com[c].items[1], 0);
  EXPECT_EQ(labcount(SWORD), 1);
  EXPECT_EQ(labfilled(), 1) << "the empty slot 0 sent nothing";
  // A one-handed item is refused the hand the great sword covers.
  EXPECT_EQ(getitem(c, SHIELD), -10);
  EXPECT_EQ(com[c].items[1], 0);
  EXPECT_NE(readlog().find("failed to get Test Item 982"), std::string::npos);
}

// In mode 0 displaced items are lost. Mode 1 saves them only if the province has a laboratory and
// its fort belongs to the commander's kingdom, and mode 2 saves them even without either.
TEST_F(Items, DisplacedItemsReachTheLaboratoryOnlyWhereAsked) {
  struct row {
    int32_t mode;
    uint8_t lab;
    int16_t fortowner;
    int32_t tolab;
  } rows[] = {{0, 1, OWNER, 0}, {1, 0, OWNER, 0}, {1, 1, 7, 0}, {1, 1, OWNER, 1}, {2, 0, 7, 1}};
  for (auto &r : rows) {
    // The laboratory is emptied for each row, or the counts would add up from one row to the next.
    for (int16_t &i : kingdom[OWNER].labitems) i = 0;
    land[3].lab = r.lab;
    land[3].fortowner = r.fortowner;
    com[c].items[0] = SWORD;
    com[c].items[1] = SHIELD;
    EXPECT_EQ(getitemf(c, GREATSWORD, r.mode), 0) << r.mode;
    EXPECT_EQ(com[c].items[0], GREATSWORD);
    EXPECT_EQ(com[c].items[1], 0);
    EXPECT_EQ(labcount(SWORD), r.tolab) << r.mode << " " << (int)r.lab << " " << r.fortowner;
    EXPECT_EQ(labcount(SHIELD), r.tolab) << r.mode << " " << (int)r.lab << " " << r.fortowner;
  }
  com[c].items[5] = RING;
  com[c].items[6] = RING;
  EXPECT_EQ(getitemf(c, AMULET, 2), 5) << "the first full slot of the kind gives way";
  EXPECT_EQ(com[c].items[6], RING);
}

// The last argument of removeitem is 0 to ask and 1 to do it. It returns 1 for yes, -1 when the
// item, number or commander is not there, -2 for the cursed item and -3 for a mercenary.
TEST_F(Items, RemovingItems) {
  com[c].items[5] = RING;
  com[c].items[6] = AMULET;
  com[c].items[2] = CURSED;
  // The items were written straight into the slots, so the unit has their flags only after getiba.
  getiba(c);
  ASSERT_EQ(unit[u].ben & 0x8, 0x8u);
  EXPECT_EQ(removeitem(c, SWORD, 1), -1);
  EXPECT_EQ(removeitem(c, 0, 1), -1);
  EXPECT_EQ(removeitem(-1, RING, 1), -1);
  EXPECT_EQ(removeitem(c, CURSED, 1), -2);
  EXPECT_EQ(removeitem(c, RING, 0), 1);
  EXPECT_EQ(com[c].items[5], RING) << "asked only";
  EXPECT_EQ(removeitem(c, RING, 1), 1);
  EXPECT_EQ(com[c].items[5], 0);
  EXPECT_EQ(unit[u].ben & 0x8, 0u) << "the ring's bit left with it";
  EXPECT_EQ(unit[u].ben2 & 0x1, 0x1u) << "the amulet's stays";
  unit[u].home = -2;  // a named mercenary
  EXPECT_EQ(removeitem(c, AMULET, 1), -3);
  // The mercenary check comes before the search for the item, hence -3 and not -1.
  EXPECT_EQ(removeitem(c, SWORD, 1), -3) << "even when not carried";
  EXPECT_EQ(com[c].items[6], AMULET);
}

// getiba adds up the eyes lost to the items worn, 1 + 1 = 2, and stores the larger of that and the
// old value. A second run therefore does not make 4, and taking one item off does not bring the
// value back to 1.
TEST_F(Items, FlagsAndLostEyesAndArmsFromItems) {
  com[c].items[0] = SWORD;
  com[c].items[5] = EYE;
  com[c].items[6] = EYE;
  com[c].items[3] = CURSED;
  getiba(c);
  EXPECT_EQ(getownfx(u, AB_LOSTEYES), 2) << "two eyes, one per item";
  EXPECT_EQ(unit[u].aff & 0x2, 0x2u);
  getiba(c);
  EXPECT_EQ(getownfx(u, AB_LOSTEYES), 2) << "the larger is kept, not added again";
  com[c].items[6] = ARMLESS;
  getiba(c);
  EXPECT_EQ(getownfx(u, AB_LOSTARMS), 1);
  EXPECT_EQ(getownfx(u, AB_LOSTEYES), 2);
  // Slot kinds are counted off in order, so with one hand gone the head moves up from slot 2 to
  // slot 1.
  EXPECT_EQ(slotfor(u, -1, 1), SK_HEAD) << "an arm lost is a hand slot lost";
  // Bad item numbers from a file are passed over.
  com[c].items[4] = -5;
  com[c].items[6] = 32000;
  getiba(c);
  EXPECT_NE(childexit([] { getiba(9900); }), 0);
  EXPECT_NE(readlog().find("getiba: bad cnr"), std::string::npos);
}

// Spending empties battlefx first and takes the rest from gems. With 1 and 5, spending 3 uses the
// 1 and two of the 5, leaving 0 and 3. Asking for more than there is stops at 0 in both, and zero
// or a negative amount changes nothing.
TEST_F(Items, BattleGemsPayFromTheBattlePurseFirst) {
  struct row {
    int32_t battle, carried, spend, battleleft, carriedleft;
  } rows[] = {{1, 5, 3, 0, 3}, {0, 5, 3, 0, 2}, {4, 5, 3, 1, 5}, {1, 1, 5, 0, 0}, {2, 2, 0, 2, 2}, {2, 2, -4, 2, 2}};
  for (auto &r : rows) {
    com[c].battlefx[3] = (uint8_t)r.battle;
    com[c].gems[3] = (int8_t)r.carried;
    EXPECT_EQ(battlegems(c, 3), r.battle + r.carried);
    spendbattlegems(c, 3, r.spend);
    EXPECT_EQ(com[c].battlefx[3], r.battleleft) << r.battle << " " << r.carried << " " << r.spend;
    EXPECT_EQ(com[c].gems[3], r.carriedleft) << r.battle << " " << r.carried << " " << r.spend;
  }
  EXPECT_EQ(battlegems(c, -1), 0);
  EXPECT_EQ(battlegems(-1, 3), 0);
  // A missing commander or path must simply be ignored; the test passes if these calls return.
  spendbattlegems(-1, 3, 2);
  spendbattlegems(c, -1, 2);
}

TEST_F(Items, MagicRegistersItsHooks) {
  initmagic();
  EXPECT_EQ(unit_hooks.getiba, &getiba);
  EXPECT_EQ(unit_hooks.getitem, &getitem);
  EXPECT_EQ(army_hooks.getitemf, &getitemf);
  // additem gives its item to the commander of the last gang, so he has to be named first.
  lastgang.commander = c;
  int32_t eye = mitemnr("Warding Glass Eye");
  ASSERT_GT(eye, 0);
  // Both miscellaneous slots are filled, so the eye can only get in by displacing a ring.
  com[c].items[5] = RING;
  com[c].items[6] = RING;
  EXPECT_EQ(additem("Warding Glass Eye", 100), eye);
  EXPECT_EQ(com[c].items[5], eye) << "additem replaces through the registered getitemf";
  // The hooks are global and outlive the test, so the army hooks are emptied again.
  army_hooks = {};
}

}  // namespace
