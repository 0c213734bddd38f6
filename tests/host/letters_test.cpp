// Letters between nations and the gifts they carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/strings.h"
#include "game/msgs.h"
#include "game/records_kingdom.h"
#include "gamedata/items.h"
#include "gamedata/nations.h"
#include "host/letters.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace {

class Letters : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
    clearletters();
    clearmsgs();
    clearlog();
  }
  void letter(int32_t sender, int32_t slot, int32_t receiver, int32_t gift, int32_t amount, const char *text = "") {
    pmessrec &p = pmess[sender * LETTERSPERKDM + slot];
    p.receiver = static_cast<int16_t>(receiver);
    p.gift = static_cast<uint8_t>(gift);
    p.amount = amount;
    mystrcpy(p.text, text, MSGTEXTLEN);
  }
  std::vector<std::string> inbox(int32_t k) {
    std::vector<std::string> out;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].receiver == k) out.push_back(msg[m].text);
    return out;
  }
  static int32_t anitem() {
    for (int32_t i = 1; i < ITEMROWS && itemdata[i].constlevel != CL_END; i++)
      if (itemdata[i].name[0] && itemdata[i].constlevel < CL_NOITEM) return i;
    return 0;
  }
  std::string a = nationdata[FIXA].name;
};

TEST_F(Letters, GiftsReachTheReceiver) {
  const int32_t item = anitem();
  ASSERT_GT(item, 0);
  const int32_t gold = kingdom[FIXB].gold, fire = kingdom[FIXB].gems[0], nature = kingdom[FIXB].gems[6],
                slaves = kingdom[FIXB].gems[7];
  letter(FIXA, 0, FIXB, 0, 0, "Greetings");
  letter(FIXA, 1, FIXB, 1, 50);
  letter(FIXA, 2, FIXB, 2, item);
  letter(FIXA, 3, FIXB, 10, 4);
  letter(FIXA, 4, FIXB, 16, 2);
  letter(FIXA, 5, FIXB, 17, 9);
  letter(FIXA, 6, FIXB, 3, 1000);  // no such gift: dropped without a word
  for (int16_t &s : kingdom[FIXB].labitems) s = -1;
  host_messages();
  EXPECT_EQ(inbox(FIXB), (std::vector<std::string>{
                             "A messenger has arrived from " + a + ".\n\n\n\nGreetings",
                             "We have received 50 gold from " + a + ".",
                             std::string("We have received a magic ") + itemdata[item].name + " from " + a + ".",
                             "We have received 4 Fire gems from " + a + ".",
                             "We have received 2 Nature gems from " + a + ".",
                             "We have received 9 blood slaves from " + a + ".",
                         }));
  EXPECT_EQ(kingdom[FIXB].gold, gold + 50);
  EXPECT_EQ(kingdom[FIXB].labitems[0], item);
  EXPECT_EQ(kingdom[FIXB].gems[0], fire + 4);
  EXPECT_EQ(kingdom[FIXB].gems[6], nature + 2);
  EXPECT_EQ(kingdom[FIXB].gems[7], slaves + 9);
}

TEST_F(Letters, AnItemForAFullLaboratoryReplacesItsLastItem) {
  const int32_t item = anitem();
  for (int16_t &s : kingdom[FIXB].labitems) s = 999;
  letter(FIXA, 0, FIXB, 2, item);
  host_messages();
  EXPECT_EQ(kingdom[FIXB].labitems[LABITEMS - 1], item);
  EXPECT_EQ(kingdom[FIXB].labitems[LABITEMS - 2], 999);
}

TEST_F(Letters, LettersToEverybodyAndToAllies) {
  letter(FIXA, 0, -2, 0, 0, "to all");
  letter(FIXA, 1, -3, 0, 0, "to allies");
  host_messages();
  EXPECT_EQ(inbox(FIXA).size(), 1u) << "the sender reads his letter to all, not the one to his allies";
  EXPECT_EQ(inbox(FIXB).size(), 2u);
  EXPECT_TRUE(inbox(FIXC).empty()) << "letters go to human players only";
}

TEST_F(Letters, BadLettersAreDroppedWithALogLine) {
  const int32_t gold = kingdom[FIXB].gold;
  kingdom[FIXB].gems[2] = 32000;
  letter(FIXA, 0, FIXB, 1, -500);      // gold taken, not given
  letter(FIXA, 1, FIXB, 2, 0);         // no item
  letter(FIXA, 2, FIXB, 2, 5000);      // beyond the item table
  letter(FIXA, 3, FIXB, 12, 1000);     // more gems than the record holds
  letter(FIXA, 4, FIXB, 17, -3);
  letter(FIXA, 5, 250, 1, 10);         // no such kingdom
  host_messages();
  EXPECT_TRUE(inbox(FIXB).empty());
  EXPECT_EQ(kingdom[FIXB].gold, gold);
  EXPECT_EQ(kingdom[FIXB].gems[2], 32000);
  std::string log = readlog();
  for (const char *why : {"bad gold", "bad item", "bad gem count", "bad slave count", "no receiver 250"})
    EXPECT_NE(log.find(why), std::string::npos) << why << "\n" << log;
}

}  // namespace
