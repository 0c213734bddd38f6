// The legality of map orders where a commander stands, their refunds and
// the undo of withdrawals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_costs.h"
#include "game/rules_forts.h"
#include "game/rules_prices.h"
#include "gamedata/forts.h"
#include "gamedata/items.h"
#include "gamedata/spells.h"
#include "tests/turn/turnfixture.h"
#include "turn/orders.h"

namespace orders_test_file {

namespace {

constexpr int32_t C = FIXSCOUTA;

class Orders : public testing::Test {
 protected:
  void SetUp() override {
    maketurngame();
    putscout(FIXCAPA);
  }
  // Writes the order straight into the record, without any legality check or payment. That lets
  // tests set impossible arguments, and it makes a refund show as a gain over the starting
  // treasury.
  void order(int32_t code, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0) {
    com[C].host_order = static_cast<uint8_t>(code);
    com[C]._a1 = a1;
    com[C]._a2 = a2;
    com[C]._a3 = a3;
  }
};

TEST_F(Orders, LegalityByPlace) {
  // The laboratory gives codes 4, 5 and 11 a legal case under siege; without it the fifth column
  // would fail for them.
  land[FIXBESIEGED].lab = 1;
  // Columns: own with fort, lab and temple; own bare; friendly; enemy;
  // besieged with a lab; besieging; off the map.
  const int32_t places[] = {FIXCAPA, OWNLAND, FRIENDLAND, ENEMYLAND, FIXBESIEGED, BESIEGING, -1};
  // Each row holds one code and its expected answer in the seven places. Code 34, for example, is
  // legal only in the enemy province and 31 only where he besieges, while off the map only code 0
  // passes.
  struct {
    int32_t code;
    int32_t legal[7];
  } rows[] = {
      {0, {1, 1, 1, 1, 1, 1, 1}},  {1, {1, 1, 1, 1, 1, 1, 0}},  {3, {1, 1, 0, 0, 0, 0, 0}},
      {4, {1, 0, 0, 0, 1, 0, 0}},  {5, {1, 0, 0, 0, 1, 0, 0}},  {6, {1, 1, 1, 0, 1, 1, 0}},
      {7, {1, 1, 1, 0, 0, 0, 0}},  {8, {1, 1, 0, 0, 0, 0, 0}},  {11, {1, 0, 0, 0, 1, 0, 0}},
      {14, {1, 1, 1, 0, 1, 1, 0}}, {21, {1, 1, 1, 0, 0, 1, 0}}, {30, {1, 1, 0, 0, 0, 0, 0}},
      {31, {0, 0, 0, 0, 0, 1, 0}}, {34, {0, 0, 0, 1, 0, 0, 0}}, {43, {0, 0, 0, 0, 0, 0, 0}},
      {54, {1, 1, 1, 0, 0, 1, 0}}, {65, {0, 0, 0, 0, 0, 0, 0}}, {72, {1, 1, 1, 1, 1, 1, 0}},
  };
  for (const auto &r : rows)
    for (int32_t i = 0; i < 7; i++) {
      putscout(places[i]);
      EXPECT_EQ(orderok(C, r.code), r.legal[i]) << "code " << r.code << " in " << places[i];
    }
  EXPECT_EQ(orderok(-1, 0), 0);
  EXPECT_EQ(orderok(FIXFREECOM1, 0), 0) << "a free record";
}

TEST_F(Orders, ResearchUnderAnOrvaneLimit) {
  giveunitfx(SCOUTUNIT, FX_ORVRESEARCH, 1);
  EXPECT_EQ(orderok(C, 4), 0) << "not under his own orvane";
  land[FIXCAPA].orvowner = FIXA;
  land[FIXCAPA].orvane = 1;
  EXPECT_EQ(orderok(C, 4), 1);
  // The prophet is given the same limit, so his research takes up the single place an orvane of 1
  // allows.
  giveunitfx(1, FX_ORVRESEARCH, 1);  // the prophet researches there already
  com[FIXPROPHETA].host_order = 4;
  EXPECT_EQ(orderok(C, 4), 0) << "the orvane of 1 allows one";
  order(4);
  EXPECT_EQ(orderok(C, -1), 0) << "one other already uses the orvane of 1";
  com[FIXPROPHETA].host_order = 0;
  // With -1 the standing order is judged. That order is itself research, so if he counted himself
  // the one place would look taken and he would be refused.
  EXPECT_EQ(orderok(C, -1), 1) << "his own order counts himself out";
}

TEST_F(Orders, CraftedArgumentsAreRefused) {
  int32_t spell = 1, item = 1;
  // The pearls are there for the legal case of code 70, which asks for 3.
  giveunitfx(SCOUTUNIT, FX_PEARLS, 5);
  ASSERT_TRUE(isorderspellrow(spell));
  ASSERT_TRUE(isitemrow(item));
  // Legal arguments stand beside values just past a table, far past it, or negative. For code 5,
  // path 3 passes but 8 does not, and for code 1 the province after the last is refused.
  struct {
    int32_t code, a1, a2, a3, legal;
  } cases[] = {
      {5, 3, 0, 0, 1},      {5, 200, 0, 0, 0},   {5, 8, 0, 0, 0},      {5, -1, 0, 0, 0},
      {1, 3, 0, 0, 1},      {1, 0, 0, 0, 0},     {1, FIXTUREPROVS + 1, 0, 0, 0}, {46, 99999, 0, 0, 0},
      {47, FIXCAPA, 0, 0, 1}, {47, 5000, 0, 0, 0},
      {9, spell, 5, 3, 1},  {9, 5000, 5, 3, 0},  {9, -2, 0, 0, 0},     {60, spell, -5, 0, 0},
      {9, spell, 70000, 0, 0}, {11, item, 5, 0, 1}, {11, 2000, 5, 0, 0}, {71, item, 5, -1, 0},
      {14, FIXA, 0, 0, 1},  {14, 300, 0, 0, 0},  {15, 0, -1, 0, 0},    {50, 2, 0, 0, 1},
      {50, 9, 0, 0, 0},     {50, 2, 9999, 0, 0}, {70, -3, 0, 0, 0},    {70, 3, 0, 0, 1},
  };
  for (const auto &k : cases) {
    // The arguments go into the record and orderok is asked with -1, which makes it judge the
    // standing order together with them.
    order(k.code, k.a1, k.a2, k.a3);
    EXPECT_EQ(orderok(C, -1), k.legal) << k.code << " " << k.a1 << " " << k.a2 << " " << k.a3;
  }
  // Any code without arguments only asks where he stands.
  order(5, 200);
  EXPECT_EQ(orderok(C, 5), 1);
}

TEST_F(Orders, FortOrdersNeedARealFortAndAnAdditionWhereOneStands) {
  putscout(OWNLAND);
  order(20, 1);
  EXPECT_EQ(orderok(C, -1), 1);
  order(20, FORTROWS + 27);
  EXPECT_EQ(orderok(C, -1), 0);
  putscout(FIXCAPA);
  order(20, 1);
  // A fort already stands here, so the expected answer is read from the fort table: type 1 is
  // legal only if it is an addition.
  EXPECT_EQ(orderok(C, -1), (fortdata[1].flags & FORT_ADDITION) ? 1 : 0);
  // Finds the first addition in the table. The search ends at the last real row, and the check is
  // skipped if there is none.
  int32_t addition = 1;
  while (isfortrow(addition) && !(fortdata[addition].flags & FORT_ADDITION)) addition++;
  if (isfortrow(addition)) {
    order(20, addition);
    EXPECT_EQ(orderok(C, -1), 1);
  }
}

TEST_F(Orders, WithdrawingRefundsWhatTheOrderReserved) {
  kingdomrec &k = kingdom[FIXA];
  k.gold = 1000;
  for (int16_t &g : k.gems) g = 10;
  // No gold was taken for this order, so withdrawing it lifts the treasury above 1000 by the full
  // price of a laboratory.
  order(18);
  ASSERT_EQ(rho(C), 1);
  EXPECT_EQ(k.gold, 1000 + getlabcost(FIXA));
  EXPECT_EQ(com[C].host_order, 0);
  k.gold = 1000;
  order(19);
  rho(C);
  EXPECT_EQ(k.gold, 1000 + gettemplecost(FIXA));

  k.gold = 1000;
  putscout(OWNLAND);
  // The province's construction slot is filled by hand, since order() writes only to the
  // commander. The withdrawal must both pay for fort type 1 and empty the slot.
  land[OWNLAND].fortinconstr = 1;
  order(20, 1);
  rho(C);
  EXPECT_EQ(k.gold, 1000 + fortcost(FIXA, 1));
  EXPECT_EQ(land[OWNLAND].fortinconstr, 0) << "the construction slot is free again";
  putscout(FIXCAPA);

  order(5, 3);
  int32_t price = empowercost(C, 3);
  rho(C);
  EXPECT_EQ(k.gems[3], 10 + price);
  order(15, 0, 4);
  rho(C);
  EXPECT_EQ(k.gems[4], 14);
  // Pearls go back to gem kind 2, the one the order draws on: 10 + 6 = 16.
  order(70, 6);
  rho(C);
  EXPECT_EQ(k.gems[2], 16);

  // The refund is paid into gems[path], so a spell is needed whose first path is one of the eight
  // gem kinds, 0 to 7.
  int32_t spell = 1;
  while (isorderspellrow(spell) && (spelldata[spell].path[0] < 0 || spelldata[spell].path[0] >= 8)) spell++;
  ASSERT_TRUE(isorderspellrow(spell));
  int32_t path = spelldata[spell].path[0];
  int16_t before = k.gems[path];
  // The amount is the 7 in _a2. The 3 in _a3 is the target province and must not be paid out as
  // gems.
  order(9, spell, 7, 3);
  rho(C);
  EXPECT_EQ(k.gems[path], before + 7) << "only the first path's gems";

  itemrow saved = itemdata[1];
  itemdata[1].mainpath = 0;
  itemdata[1].secondarypath = 6;
  // All gems start again at 10, so the earlier refunds do not matter. The two amounts then go to
  // separate paths: 5 to the main path 0 gives 15, and 3 to the secondary path 6 gives 13.
  for (int16_t &g : k.gems) g = 10;
  order(11, 1, 5, 3);
  rho(C);
  EXPECT_EQ(k.gems[0], 15);
  EXPECT_EQ(k.gems[6], 13) << "both gem kinds of a two-path item";
  itemdata[1] = saved;

  // Nothing was reserved for a move. The withdrawal keeps _a1 so the target is remembered, but
  // clears _a2.
  order(1, 4, 9, 9);
  ASSERT_EQ(rho(C), 1);
  EXPECT_EQ(com[C]._a1, 4) << "a move keeps its target";
  EXPECT_EQ(com[C]._a2, 0);
}

TEST_F(Orders, FortOrdersAfterBuildingBegan) {
  kingdomrec &k = kingdom[FIXA];
  k.gold = 1000;
  putscout(OWNLAND);
  land[OWNLAND].fortinconstr = 1;
  // One turn of building is what separates this from a fort merely ordered: the order can still be
  // withdrawn, but the gold stays spent and the construction slot stays filled.
  land[OWNLAND].constrturns = 1;
  order(20, 1);
  EXPECT_EQ(rho(C), 1);
  EXPECT_EQ(k.gold, 1000) << "nothing back once building began";
  EXPECT_EQ(land[OWNLAND].fortinconstr, 1);
  EXPECT_EQ(land[OWNLAND].constrturns, 1);
  // With building begun, a computer player's withdrawal is refused altogether, so rho returns 0
  // and the order stands.
  k.controller = CTRL_AI;
  order(20, 1);
  EXPECT_EQ(rho(C), 0) << "a computer player keeps building";
  EXPECT_EQ(com[C].host_order, 20);
}

TEST_F(Orders, AFortTypeFromTheFileOutsideTheTableRefundsNothing) {
  kingdomrec &k = kingdom[FIXA];
  k.gold = 1000;
  putscout(OWNLAND);
  char text[ORDERTEXTLEN];
  for (int8_t bad : {int8_t{77}, int8_t{-3}, int8_t{50}}) {
    land[OWNLAND].fortinconstr = bad;
    land[OWNLAND].constrturns = 0;
    order(20, 1);
    EXPECT_STREQ(hostordertext(C, text), "Build fort ???") << int32_t{bad};
    EXPECT_EQ(rho(C), 1);
    EXPECT_EQ(k.gold, 1000) << int32_t{bad};
    EXPECT_EQ(land[OWNLAND].fortinconstr, 0);
  }
  EXPECT_NE(turnlog().find("rho: bad f 77"), std::string::npos);
  // Nor does a ritual whose spell names a path past the gems, or a forge
  // order of an item past the table.
  for (int16_t &g : k.gems) g = 10;
  spellrow saved = spelldata[1];
  // Path 25 lies past the gem array; paying into it would write over other memory. The order must
  // still be withdrawn, with the bad value logged.
  spelldata[1].path[0] = 25;
  order(9, 1, 5);
  EXPECT_EQ(rho(C), 1);
  spelldata[1] = saved;
  order(11, 4000, 5, 5);
  EXPECT_EQ(rho(C), 1);
  order(5, 77);
  EXPECT_EQ(rho(C), 1);
  // All gem kinds are checked, so a refund that landed on the wrong kind would show as well.
  for (int16_t g : k.gems) EXPECT_EQ(g, 10);
  EXPECT_NE(turnlog().find("rho: bad mt0 25"), std::string::npos);
}

TEST_F(Orders, ThreeRefusals) {
  giveunitfx(SCOUTUNIT, FX_NODEATHMATCHQUIT, 1);
  order(49);
  EXPECT_EQ(rho(C), 0);
  EXPECT_EQ(com[C].host_order, 49);
  giveunitfx(SCOUTUNIT, FX_ORDERFROZEN, 1);
  order(3);
  // The level is compared with its value just before the call, so the test does not depend on what
  // the refusal above did to it.
  int32_t level = undolevel;
  EXPECT_EQ(rho(C), 0);
  EXPECT_EQ(com[C].host_order, 3);
  EXPECT_EQ(undolevel, level + 1) << "the entry is still written";
  // Without a commander there is nothing to record, so unlike the refusal above this leaves the
  // undo level alone.
  EXPECT_EQ(rho(-1), 0);
  EXPECT_EQ(undolevel, level + 1);
}

TEST_F(Orders, ElevenWithdrawalsShareTheLastEntry) {
  // undolevel is the index of the newest entry, so ten entries end at UNDOLEVELS - 1. The nine 3s
  // fill the first nine, 7 takes the tenth, and 30 overwrites it. The distinct last codes show
  // which entry survived.
  const int32_t codes[] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 7, 30};
  for (int32_t code : codes) {
    order(code);
    rho(C);
  }
  EXPECT_EQ(undolevel, UNDOLEVELS - 1);
  reapply(C);
  EXPECT_EQ(com[C].host_order, 30) << "the eleventh";
  reapply(C);
  EXPECT_EQ(com[C].host_order, 3) << "the ninth: the tenth was overwritten";
  EXPECT_EQ(undolevel, UNDOLEVELS - 3);
}

TEST_F(Orders, ReapplyWithdrawsAgainWhatIsNoLongerLegal) {
  order(4);
  rho(C);
  land[FIXCAPA].lab = 0;
  // Reapplying takes the entry off and sets order 4 again, but without a laboratory that is
  // illegal, so it is withdrawn once more. This writes a new entry, which is why the level is back
  // at 0 and a second try can succeed.
  reapply(C);
  EXPECT_EQ(com[C].host_order, 0);
  EXPECT_EQ(undolevel, 0);
  land[FIXCAPA].lab = 1;
  reapply(C);
  EXPECT_EQ(com[C].host_order, 4) << "the second withdrawal is undone";
  // Another commander's entry is not his.
  order(3);
  rho(C);
  reapply(FIXPROPHETA);
  EXPECT_EQ(com[C].host_order, 0);
}

TEST_F(Orders, ReapplyOfAForgeChargesTheGemsAgain) {
  kingdomrec &k = kingdom[FIXA];
  for (int16_t &g : k.gems) g = 40;
  // Path skill and research make the forge legal. Without them reapply would withdraw it again
  // instead of charging for it.
  com[C].paths[5] = 3;
  research[FIXA].level[3] = 4;
  order(11, 1, 15, 0);
  rho(C);
  // The withdrawal pays 15 back, 40 to 55, and reapplying takes the same 15 again, so the round
  // trip must end at 40.
  EXPECT_EQ(k.gems[5], 55);
  reapply(C);
  EXPECT_EQ(com[C].host_order, 11);
  EXPECT_EQ(k.gems[5], 40);
  EXPECT_EQ(com[C]._a2, 15);
}

TEST_F(Orders, TextsByCode) {
  char text[ORDERTEXTLEN];
  // Several codes read differently by argument. He stands in FIXCAPA, so code 2 aimed there or at
  // 0 is hiding, while province 3 makes it sneaking.
  struct {
    int32_t code, a1;
    const char *text;
  } cases[] = {{0, 0, "Defend"}, {2, 0, "Hide"}, {2, 3, "Sneak"}, {2, FIXCAPA, "Hide"}, {46, 3, "Move Patrol"},
               {62, 2, "Hear the void"}, {62, 40, "Fhtagn"}, {63, 12, "Whisper to the dead"},
               {63, 1, "Attend funeral"}, {70, 3, "Cultivate pearls (3)"}, {14, FIXB, "Call Disciple"},
               {14, FIXA, "Call God"}, {14, 900, "Call God"}, {13, 0, "Unknown order"}, {200, 0, "Unknown order"}};
  for (const auto &k : cases) {
    order(k.code, k.a1);
    EXPECT_STREQ(hostordertext(C, text), k.text) << k.code;
  }
  putscout(FIXBESIEGED);
  // With the countryside his own and the fort held by C, order 0 is no longer a defence but a
  // siege.
  land[FIXBESIEGED].owner = FIXA;
  land[FIXBESIEGED].fortowner = FIXC;
  order(0);
  EXPECT_STREQ(hostordertext(C, text), "Siege");
}

TEST_F(Orders, RitualTargetByNameOrNumber) {
  char text[ORDERTEXTLEN];
  const std::string spell = spelldata[1].name;
  order(9, 1, 0, OWNLAND);
  EXPECT_EQ(std::string(hostordertext(C, text)), "Cast " + spell + " at " + land[OWNLAND].name);
  // Code 60 is the monthly form of the ritual. Its target is shown by number until A has scouted
  // the province, and by name from then on.
  order(60, 1, 0, 19);
  EXPECT_EQ(std::string(hostordertext(C, text)), "Cast " + spell + " at 19 (monthly)") << "19 is unknown to A";
  land[19].scouted[FIXA] = 1;
  EXPECT_EQ(std::string(hostordertext(C, text)), "Cast " + spell + " at " + land[19].name + " (monthly)");
  // Target 0 means none, so the text ends after the spell's name.
  order(9, 1, 0, 0);
  EXPECT_EQ(std::string(hostordertext(C, text)), "Cast " + spell);
  order(9, 5000, 0, 0);
  EXPECT_STREQ(hostordertext(C, text), "Cast ???");
}

}  // namespace

}  // namespace orders_test_file
