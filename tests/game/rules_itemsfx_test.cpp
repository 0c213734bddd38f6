// A commander's abilities: own, type, the items he carries, his state, his
// god's blessing, his hero ability and his magic.
#include <gtest/gtest.h>
#include <vector>
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace rules_itemsfx_test_file {

namespace {

// Works out a commander's ability values from every source that can add to them and compares them
// with hand-made cases. Each test changes the records of commander c and then calls getitemfx,
// whose last argument chooses the sum (1) or the best single value (0). The call also leaves the
// slot of the item that answered in the global lastfxslot, which must be read before the next
// lookup. Plain units go through getunitfx and unitfxbonus, which know no items.
enum { LORD = 6950, GOLEM = 6951 };
enum { FEAR = 183, STRENGTH = 151, MR = 160, SUPPLY = 122, FIRERES = 198 };
enum { I1 = 980, I2, I3, I4, ISTACK, ISET1, ISET2 };

class ItemFx : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(10);
    maketype(LORD, "Test Warlord", 20);
    maketype(GOLEM, "Test Golem", 20);
    mondata[GOLEM].flags = MF_INANIMATE;
    c = placecom(LORD, 7, 3);
    kingdom[7].controller = CTRL_HUMAN;
  }
  // Fills slots from 0 and leaves the later ones as they were, so a shorter list must end in 0 to
  // clear an item carried before.
  void carry(std::initializer_list<int32_t> items) {
    int32_t s = 0;
    for (int32_t it : items) com[c].items[s++] = (int16_t)it;
  }
  int32_t c = -1;
};

TEST_F(ItemFx, IdenticalItemsCountOnceUnlessTheyStack) {
  makeitem(I1, {{FEAR, 3}});
  // Entry 362 is what lets copies of this item add up: 3 + 3 + 2, against 3 + 2 for the plain one.
  makeitem(ISTACK, {{FEAR, 3}, {362, 1}});
  com[c].paths[5] = 2;  // death adds to fear
  carry({I1, I1});
  EXPECT_EQ(getitemfx(c, FEAR, 1), 3 + 2);
  carry({ISTACK, ISTACK});
  EXPECT_EQ(getitemfx(c, FEAR, 1), 6 + 2);
}

TEST_F(ItemFx, OnlyTheLastThreeCountingItemsAreRemembered) {
  makeitem(I1, {{40, 1}});
  makeitem(I2, {{40, 1}});
  makeitem(I3, {{40, 1}});
  makeitem(I4, {{40, 1}});
  // At the fifth slot the remembered items are I2, I3 and I4, so the second I1 counts again. In
  // the next list I1 is still remembered and is skipped, and the slot stays at 2, that of I3.
  carry({I1, I2, I3, I4, I1});
  EXPECT_EQ(getitemfx(c, 40, 1), 5);
  carry({I1, I2, I3, I1, 0});
  EXPECT_EQ(getitemfx(c, 40, 1), 3);
  EXPECT_EQ(lastfxslot, 2);
}

TEST_F(ItemFx, BestFormTreatsZeroAsAbsent) {
  int32_t u = com[c].unr;
  // An absent value does not beat a negative one: -2 with nothing from the type stays -2 instead
  // of rising to 0.
  struct row {
    int32_t own, mon, want;
  } rows[] = {{-2, 0, -2}, {-2, 3, 3}, {4, 3, 4}, {0, 3, 3}, {0, -1, -1}};
  for (auto &r : rows) {
    maketype(LORD, "Test Warlord", 20);
    if (r.mon) addtypefx(LORD, 40, r.mon);
    giveownfx(u, {{40, r.own}});
    EXPECT_EQ(getitemfx(c, 40, 0), r.want) << r.own << " " << r.mon;
  }
}

TEST_F(ItemFx, BestFormTakesTheLargestItemAndNamesItsSlot) {
  makeitem(I1, {{40, 2}});
  makeitem(I2, {{40, 5}});
  makeitem(I3, {{40, 1}});
  carry({I1, I2, I3});
  EXPECT_EQ(getitemfx(c, 40, 0), 5);
  EXPECT_EQ(lastfxslot, 1);
  EXPECT_EQ(getitemfx(c, 41, 0), 0);
  // -9 tells that no item gave the ability, so the 1 of the earlier lookup does not linger.
  EXPECT_EQ(lastfxslot, -9);
}

TEST_F(ItemFx, SetOfTwoPiecesAddsFearStrengthAndResistance) {
  // Entry 227 marks a piece of the set. One piece gives nothing extra; two add 10 fear, 5 strength
  // and 2 resistance.
  makeitem(ISET1, {{227, 1}, {FEAR, 1}});
  makeitem(ISET2, {{227, 1}});
  carry({ISET1});
  EXPECT_EQ(getitemfx(c, STRENGTH, 1), 0);
  carry({ISET1, ISET2});
  EXPECT_EQ(getitemfx(c, FEAR, 1), 1 + 10);
  EXPECT_EQ(lastfxslot, 0) << "the set count leaves the slot of the fear item";
  EXPECT_EQ(getitemfx(c, STRENGTH, 1), 5);
  EXPECT_EQ(getitemfx(c, MR, 1), 2);
}

TEST_F(ItemFx, SupplyFromNatureMagic) {
  // Each level of this path gives 10 supply, so 3 levels give 30. The sum adds the item's 20,
  // while the best form picks the larger of 20 and 30.
  com[c].paths[6] = 3;
  makeitem(I1, {{SUPPLY, 20}});
  EXPECT_EQ(getitemfx(c, SUPPLY, 1), 30);
  carry({I1});
  EXPECT_EQ(getitemfx(c, SUPPLY, 1), 50);
  EXPECT_EQ(getitemfx(c, SUPPLY, 0), 30);
}

TEST_F(ItemFx, RegenerationOfItemsDoesNotReachTheInanimate) {
  makeitem(I1, {{189, 10}});
  carry({I1});
  EXPECT_EQ(getitemfx(c, 189, 1), 10);
  // The item stays in its slot and just the type changes, so the loss comes from the inanimate
  // flag.
  setunitmnr(com[c].unr, GOLEM);
  EXPECT_EQ(getitemfx(c, 189, 1), 0);
}

TEST_F(ItemFx, HeroAbilitiesAndMagicOnTheResult) {
  // Divisions drop the remainder, so level 99 gives (99 - 20) / 80 = 0. For 220 and 316 the path
  // is added to a value already there: 2 + 4 water = 6 and 2 + 5 fire = 7.
  struct row {
    int16_t heroab, herolvl;
    int32_t fx, base, fire, water, want;
  } rows[] = {
      {5, 100, 368, 0, 0, 0, 1},     // valor: (100 - 20) / 80
      {5, 99, 368, 0, 0, 0, 0},
      {100, 125, 105, 0, 0, 0, 2},   // awesome presence: (125 - 75) / 25
      {101, 60, FEAR, 0, 0, 0, 3},   // battle bellow: 60 / 20
      {106, 10, FEAR, 0, 0, 0, 5},   // cruelty
      {106, 10, 301, 0, 0, 0, 20},
      {12, 100, 217, 0, 0, 0, 2},
      {10, 50, 117, 0, 0, 0, 1},
      {0, 0, 163, 2, 3, 0, 9},       // fire shield: the larger of 2 and fire + 6
      {0, 0, 163, 12, 3, 0, 12},
      {0, 0, 163, 0, 3, 0, 0},       // only a shield that is there grows
      {0, 0, 220, 2, 0, 4, 6},
      {0, 0, 316, 2, 5, 0, 7},
      {0, 0, 316, 0, 5, 0, 0},
  };
  for (auto &r : rows) {
    // The type is rebuilt for each row, or the base value of the row before would still be in its
    // slots.
    maketype(LORD, "Test Warlord", 20);
    if (r.base) addtypefx(LORD, (uint16_t)r.fx, r.base);
    com[c].heroab = r.heroab;
    com[c].herolvl = r.herolvl;
    com[c].paths[0] = (uint8_t)r.fire;
    com[c].paths[2] = (uint8_t)r.water;
    EXPECT_EQ(getitemfx(c, r.fx, 1), r.want) << r.heroab << " " << r.fx;
  }
}

TEST_F(ItemFx, AweOfLeadershipAndOfAStrongGod) {
  makeitem(I1, {{157, 150}});
  carry({I1});
  EXPECT_EQ(getitemfx(c, 105, 1), 3);  // (150 - 75) / 25
  unit[com[c].unr].ben2 |= BEN2_PRETENDER;
  com[c].orvanestr = 10;
  EXPECT_EQ(getitemfx(c, 105, 1), 3 + 3);
  // The pretender bit is still set, but at strength 8 the god adds nothing; at 10 he added 3.
  com[c].orvanestr = 8;
  EXPECT_EQ(getitemfx(c, 105, 1), 3);
}

TEST_F(ItemFx, UnitBonusFromStateAndBlessing) {
  int32_t u = placeunit(LORD, 7, 3);
  unit[u].ben |= 1ull << 10;  // +5 fire resistance
  EXPECT_EQ(unitfxbonus(u, FIRERES), 5);
  orvanes[7].effid[0] = 507;
  orvanes[7].effval[0] = 10;
  EXPECT_EQ(unitfxbonus(u, FIRERES), 5) << "the blessing reaches only the sacred";
  // Bit 0 opens the unit to its owner's blessing, so 5 from the state and 10 from the blessing
  // make 15.
  unit[u].ben |= 0x1;
  EXPECT_EQ(unitfxbonus(u, FIRERES), 15);
  EXPECT_EQ(getunitfx(u, FIRERES, 1), 15);
  // Without an owner the answer is 0, even though the status bit worth 5 is still set.
  unit[u].owner = -1;
  EXPECT_EQ(unitfxbonus(u, FIRERES), 0);
  EXPECT_EQ(unitfxbonus(-1, FIRERES), 0);

  unit[u].owner = 7;
  // This replaces the earlier bits, so the fire resistance bit is gone. Bit 3 gives the 80 that
  // the blessing's 20 would raise to 100.
  unit[u].ben = 0x1 | (1ull << 3);
  orvanes[7].effid[1] = 512;
  orvanes[7].effval[1] = 20;
  EXPECT_EQ(unitfxbonus(u, 208), 90) << "80 and 20, capped";
  orvanes[7].effid[2] = 514;
  orvanes[7].effval[2] = -4;
  EXPECT_EQ(unitfxbonus(u, 105), 0);
  unit[u].ben2 = 1ull << 34;
  EXPECT_EQ(unitfxbonus(u, 382), 15);
  // The two bits add up: 15 from bit 34 and 10 from bit 1.
  unit[u].ben2 |= 1ull << 1;
  EXPECT_EQ(unitfxbonus(u, 382), 25);
}

TEST_F(ItemFx, CommanderBonusAddsHisPathsAndBestFormTakesAPositiveBonus) {
  int32_t u = com[c].unr;
  com[c].paths[0] = 2;  // fire resistance + 2 x fire
  EXPECT_EQ(getitemfx(c, FIRERES, 1), 4);
  giveownfx(u, {{FIRERES, 4}});
  // Best form does not add the bonus of 4 to the slot. An own 3 gives way to it and an own 5
  // stands, while the sum below makes 5 + 4 = 9.
  EXPECT_EQ(getitemfx(c, FIRERES, 0), 4) << "the bonus is taken when the result is at most it";
  unit[u].fxval[0] = 3;
  EXPECT_EQ(getitemfx(c, FIRERES, 0), 4);
  unit[u].fxval[0] = 5;
  EXPECT_EQ(getitemfx(c, FIRERES, 0), 5);
  EXPECT_EQ(getunitfx(u, FIRERES, 1), 9) << "a commander's unit answers through his items";
  EXPECT_EQ(getcomfx(c, FIRERES, 1), 9);
}

// A lookup that answers 0 without the walk (no slot of the ability) is only
// right for abilities without a rule of their own: with every status bit, a
// blessing of every kind, the strongest god and paths and each hero ability,
// such an ability without a slot is still 0.
TEST_F(ItemFx, AbilitiesOfSlotsAloneHaveNoOtherRule) {
  mondata[LORD].flags = ~0ull;
  int32_t u = com[c].unr, plain = placeunit(LORD, 7, 3);
  for (int32_t x : {u, plain}) {
    unit[x].ben = ~0ull;
    unit[x].ben2 = ~0ull;
  }
  // Nine different blessings, 507 to 515, fill the slots without a gap, since an empty slot would
  // end the list.
  for (int32_t i = 0; i < 9; i++) {
    orvanes[7].effid[i] = 507 + i;
    orvanes[7].effval[i] = 10;
  }
  kingdom[7].teamleader = 7;
  for (uint8_t &g : kingdom[7].godpaths) g = 10;
  for (uint8_t &p : com[c].paths) p = 10;
  com[c].orvanestr = 20;
  makeitem(I1, {{157, 150}});  // leadership: awe
  makeitem(ISET1, {{227, 1}});
  makeitem(ISET2, {{227, 1}});
  carry({I1, ISET1, ISET2});
  EXPECT_FALSE(slotonlyfx(0));
  for (int32_t attr : {int32_t{FEAR}, int32_t{STRENGTH}, int32_t{MR}, int32_t{SUPPLY}, int32_t{FIRERES}, 105, 189,
                       220, 301, 316, 368})
    EXPECT_FALSE(slotonlyfx(attr)) << attr;
  int32_t checked = 0;
  for (int16_t hero : {0, 5, 10, 12, 100, 101, 106}) {
    com[c].heroab = hero;
    // High enough for every level rule above, for example (300 - 20) / 80 = 3 for valor.
    com[c].herolvl = 300;
    for (int32_t attr = 1; attr < 600; attr++) {
      // The carried items hold slots of 157 and 227, so these two rightly give more than 0 and are
      // left out.
      if (attr == 157 || attr == 227 || !slotonlyfx(attr)) continue;
      checked++;
      EXPECT_FALSE(anyfxslot(u, {attr})) << attr;
      EXPECT_EQ(getitemfx(c, attr, 1), 0) << attr << " hero " << hero;
      EXPECT_EQ(getitemfx(c, attr, 0), 0) << attr << " hero " << hero;
      EXPECT_EQ(getunitfx(plain, attr, 1), 0) << attr;
    }
  }
  // Seven hero abilities times 599 numbers make at most 4193 checks. Requiring over 3500 keeps the
  // test from passing when slotonlyfx refuses nearly everything.
  EXPECT_GT(checked, 7 * 500);
}

// The slots holding an item row, found at once: empty, negative and
// out-of-table numbers hold none, every slot of the sixteen is its own bit.
TEST_F(ItemFx, FilledSlotsAreTheRowsOfTheTable) {
  struct slotscase {
    std::vector<int16_t> items;
    uint32_t want;
  };
  // Bit n stands for slot n: items in slots 1, 3, 8 and 15 give 2 + 8 + 0x100 + 0x8000 = 0x810a.
  // The fourth case puts the limits next to a single valid 5 in slot 6, hence 0x40.
  const slotscase cases[] = {
      {{}, 0},
      {{1}, 1},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, (int16_t)(ITEMROWS - 1)}, 0x8000},
      {{-1, (int16_t)ITEMROWS, INT16_MIN, INT16_MAX, (int16_t)(ITEMROWS + 1), 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x40},
      {{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 0xffff},
      {{0, 2, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 1}, 0x810a},
  };
  for (const slotscase &k : cases) {
    int16_t items[COMITEMS] = {};
    for (size_t s = 0; s < k.items.size(); s++) items[s] = k.items[s];
    EXPECT_EQ(filleditems(items), k.want) << k.want;
  }
}

TEST_F(ItemFx, BadCommanders) {
  EXPECT_EQ(getitemfx(-1, FEAR, 1), 0);
  // A commander without a unit answers 0 like number -1, while a number past the table stops the
  // program.
  setcomunr(c, -1);
  EXPECT_EQ(getitemfx(c, FEAR, 1), 0);
  EXPECT_EXIT(getitemfx(MAXCOMS, FEAR, 1), testing::ExitedWithCode(1), "getitemfx: bad cnr");
}

}  // namespace

}  // namespace rules_itemsfx_test_file
