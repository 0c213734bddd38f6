// The letters a player writes: a gift leaves the treasury when the letter is
// written and comes back when it is retracted; nothing is written or taken
// without a free slot, an amount in the stock or a text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/msgs.h"
#include "game/records_kingdom.h"
#include "gamedata/items.h"
#include "gamedata/nations.h"
#include "info/letters.h"
#include "tests/support/game/fixturegame.h"

namespace letters_test_file {
namespace {

// Gives the list text of one of FIXA's letters; slot counts within that nation, from 0.
std::string row(int32_t slot) {
  char b[200];
  letterrow(FIXA, slot, b, sizeof b);
  return b;
}

class Letters : public testing::Test {
 protected:
  void SetUp() override {
    makefixturegame();
    clearletters();
  }
};

TEST_F(Letters, GiftsLeaveAtOnceAndComeBackOnRetraction) {
  kingdomrec &k = kingdom[FIXA];
  k.gold = 500;
  k.gems[2] = 6;
  k.gems[SLAVEPATH] = 9;
  k.labitems[4] = 3;
  const std::string b = nationdata[FIXB].name;
  const int32_t gold = writegoldletter(FIXA, FIXC, 100);
  const int32_t gems = writegemletter(FIXA, FIXB, 2, 6);
  const int32_t slaves = writegemletter(FIXA, FIXB, SLAVEPATH, 4);
  // The 4 is the lab slot, not the item: slot 4 holds item 3, and that is the item the row text
  // names.
  const int32_t item = writeitemletter(FIXA, FIXB, 4);
  // Slots are handed out from 0 upwards, so the first of the four letters is in slot 0 and the
  // last in slot 3.
  ASSERT_EQ(gold, 0);
  ASSERT_EQ(item, 3);
  EXPECT_EQ(k.gold, 400);
  EXPECT_EQ(k.gems[2], 0);
  EXPECT_EQ(k.gems[SLAVEPATH], 5);
  EXPECT_EQ(k.labitems[4], 0);
  EXPECT_EQ(row(gold), "100 gold to " + std::string(nationdata[FIXC].name));
  EXPECT_EQ(row(gems), "6 water gems to " + b);
  EXPECT_EQ(row(slaves), "4 blood slaves to " + b);
  EXPECT_EQ(row(item), std::string(itemdata[3].name) + " to " + b);
  EXPECT_EQ(nbrofletters(FIXA), 4);
  for (int32_t s : {gold, gems, slaves, item}) EXPECT_EQ(retractletter(FIXA, s), 1);
  EXPECT_EQ(k.gold, 500);
  EXPECT_EQ(k.gems[2], 6);
  EXPECT_EQ(k.gems[SLAVEPATH], 9);
  // The whole lab is searched, since a returned item need not go back to the slot it came from.
  int32_t items = 0;
  for (int16_t i : k.labitems) items += i == 3;
  EXPECT_GE(items, 1) << "the item is back in the lab";
  EXPECT_EQ(nbrofletters(FIXA), 0);
}

TEST_F(Letters, NothingIsTakenWithoutASlotOrAStock) {
  kingdomrec &k = kingdom[FIXA];
  k.gold = 50;
  k.gems[0] = 3;
  // The limits are tested one step outside: 4 gems of 3, 0 gems, 51 gold of 50. Each refusal
  // returns -1 and uses no slot.
  EXPECT_EQ(writegemletter(FIXA, FIXB, 0, 4), -1) << "more than the stock";
  EXPECT_EQ(writegemletter(FIXA, FIXB, 0, 0), -1) << "none";
  EXPECT_EQ(writegoldletter(FIXA, FIXB, 51), -1);
  EXPECT_EQ(writetextletter(FIXA, FIXB, ""), -1);
  EXPECT_EQ(k.gems[0], 3);
  EXPECT_EQ(nbrofletters(FIXA), 0);
  for (int32_t s = 0; s < LETTERSPERKDM; s++) ASSERT_EQ(writetextletter(FIXA, FIXB, "hello"), s);
  EXPECT_EQ(freeletterslot(FIXA), -1);
  // 10 gold and 1 gem are in stock, so only the missing slot can be the reason for the refusal. It
  // must be found before anything is taken.
  EXPECT_EQ(writegoldletter(FIXA, FIXB, 10), -1);
  EXPECT_EQ(writegemletter(FIXA, FIXB, 0, 1), -1);
  EXPECT_EQ(k.gold, 50) << "all 32 slots used: Send gold takes nothing";
  EXPECT_EQ(k.gems[0], 3);
  EXPECT_EQ(nbrofletters(FIXA), 32);
  // No nation has the number -1; the count is 0.
  EXPECT_EQ(nbrofletters(-1), 0);
}

TEST_F(Letters, TextLettersToGroupsCarryNoGift) {
  kingdom[FIXA].gold = 80;
  // Negative receivers are groups: -3 the allies, -2 every nation.
  const int32_t allies = writetextletter(FIXA, -3, "For the team");
  const int32_t all = writetextletter(FIXA, -2, "For everyone");
  EXPECT_EQ(row(allies), "Message to allies");
  EXPECT_EQ(row(all), "Message to every nation");
  // All nations' letters share one array, with LETTERSPERKDM places each, so a slot must be offset
  // by the sender's share.
  EXPECT_STREQ(pmess[FIXA * LETTERSPERKDM + allies].text, "For the team");
  EXPECT_EQ(retractletter(FIXA, allies), 1);
  EXPECT_EQ(kingdom[FIXA].gold, 80) << "retracting a letter gives nothing back";
  // Longer than a letter can hold: the text is cut to LETTERTEXTMAX characters, and the letter is
  // still written.
  const std::string longtext(1400, 'x');
  const int32_t s = writetextletter(FIXA, FIXB, longtext.c_str());
  EXPECT_EQ(strlen(pmess[FIXA * LETTERSPERKDM + s].text), size_t{LETTERTEXTMAX});
  EXPECT_EQ(row(s), "Message to " + std::string(nationdata[FIXB].name));
}

TEST_F(Letters, AnItemDoesNotGoBackToAFullLab) {
  kingdomrec &k = kingdom[FIXA];
  k.labitems[0] = 3;
  const int32_t s = writeitemletter(FIXA, FIXB, 0);
  ASSERT_GE(s, 0);
  // Filling every slot, including the one the item left, gives it no place to return to.
  // Retraction then returns 0 and keeps the letter, because removing it would lose the item.
  for (int16_t &i : k.labitems) i = 4;
  EXPECT_EQ(retractletter(FIXA, s), 0);
  EXPECT_EQ(pmess[FIXA * LETTERSPERKDM + s].receiver, FIXB) << "the letter stays";
  // One free slot is enough: the second try puts item 3 there and removes the letter.
  k.labitems[7] = 0;
  EXPECT_EQ(retractletter(FIXA, s), 1);
  EXPECT_EQ(k.labitems[7], 3);
  EXPECT_EQ(nbrofletters(FIXA), 0);
}

}  // namespace
}  // namespace letters_test_file
