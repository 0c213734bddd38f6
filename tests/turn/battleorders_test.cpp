// The texts of battle orders and scripts, and storing orders.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/strings.h"
#include "game/records_com.h"
#include "gamedata/spells.h"
#include "tests/turn/turnfixture.h"
#include "turn/battleorders.h"

namespace {

// Checks the words battle orders and scripts are shown with, and which orders a commander or a
// squad accepts. SetUp leaves one commander with an empty script, no order, no target and no gems,
// and writes two spell rows, so a test sets only the fields it is about. The text tests read the
// buffers through line() and step(); the storing tests call setbattleorder() and then look at the
// com record itself.
constexpr int32_t C = FIXSCOUTA;  // fire 1, in province 2
constexpr int32_t RITUAL = 2990;  // five fire gems
constexpr int32_t CANTRIP = 2991;  // no gems

class BattleOrders : public testing::Test {
 protected:
  void SetUp() override {
    maketurngame();
    putscout(OWNLAND);
    comrec &c = com[C];
    // A script ends at its first SC_END, so filling every slot empties it, and a test that writes
    // only the first few entries still gets a terminated script.
    for (int16_t &e : c.script) e = SC_END;
    c.cord = c.ctarg = 0;
    memset(c.gems, 0, sizeof c.gems);
    makespell(RITUAL, "Test Blaze", 500);
    makespell(CANTRIP, "Test Spark", 10);
  }
  static void makespell(int32_t row, const char *name, int16_t fatigue) {
    spellrow &s = spelldata[row];
    memset(&s, 0, sizeof s);
    mystrcpy(s.name, name, sizeof s.name);
    s.path[0] = 0;
    // The memset leaves 0 here, which is a real path (fire); -1 says the spell has no second one.
    s.path[1] = -1;
    s.pathlevel[0] = 1;
    // Fatigue decides the gem cost: 500 makes the five gems of RITUAL, 10 makes none for CANTRIP.
    s.fatiguecost = fatigue;
    s.effect = 2;
  }
  static std::string line(int32_t cnr) {
    char b[1000];
    battleordertext(cnr, b, sizeof b);
    return b;
  }
  static std::string step(int32_t t) {
    char b[200];
    scriptsteptext(C, t, b, sizeof b);
    return b;
  }
};

// Every non-empty text ends in a space. Orders 4, 5, 7 and 10 drop the target, order 9 puts it in
// the middle, and orders 0 and 8 give an empty text.
TEST(BattleOrderText, OrderAndTarget) {
  struct {
    int32_t order, target;
    const char *text;
  } cases[] = {
      {0, 1, ""},
      {1, 1, "Attack commanders "},
      {2, 2, "Fire archers "},
      {2, 3, "Fire cavalry "},
      {3, 4, "Fly atk fliers "},
      {1, 5, "Attack closest "},
      {1, 6, "Attack "},
      {2, 7, "Fire magic users "},
      {1, 8, "Attack large monsters "},
      {6, 9, "Hold and Attack rear "},
      {9, 5, "Fire closest and keep distance "},
      {9, 0, "Fire and keep distance "},
      {5, 3, "Spells "},
      {7, 1, "Retreat "},
      {10, 1, "Stay behind troops "},
      {4, 8, "Guard commander "},
      {8, 1, ""},
  };
  for (const auto &c : cases) {
    char b[100];
    ordertext(c.order, c.target, b, sizeof b);
    EXPECT_STREQ(b, c.text) << c.order << " " << c.target;
  }
}

TEST_F(BattleOrders, TheWholeLineOfScriptAndOrder) {
  EXPECT_EQ(line(C), "<set battle orders>");
  comrec &c = com[C];
  c.cord = 1, c.ctarg = 5;
  EXPECT_EQ(line(C), "Attack closest ");
  c.script[0] = SC_CAST, c.script[1] = SC_HOLD;
  EXPECT_EQ(line(C), "(cast) (hold)  Attack closest ");
  // The placeholder stands only where script and order are both empty: with order 0 the script
  // still prints, followed by its separating space.
  c.cord = 0;
  c.script[0] = SC_SHAPE, c.script[1] = SC_FIRE, c.script[2] = SC_ATTACK, c.script[3] = -9, c.script[4] = 3005;
  EXPECT_EQ(line(C), "(change shape) (fire) (attack) (?) (3005)  ");
  // Slots 1 to 4 keep their entries, but nothing behind the first end mark is read.
  c.script[0] = SC_END;
  EXPECT_EQ(line(C), "<set battle orders>") << "the script ends at its first -1";
  c.sord[2] = 9, c.starg[2] = 2;
  char b[100];
  squadordertext(C, 2, b, sizeof b);
  EXPECT_STREQ(b, "Fire archers and keep distance ");
  squadordertext(C, 1, b, sizeof b);
  EXPECT_STREQ(b, "<set battle orders>");
}

TEST_F(BattleOrders, ScriptEntriesTheGemsCannotPayAreRed) {
  comrec &c = com[C];
  c.paths[0] = 5;  // a mage never puts more gems into a spell than his level
  c.gems[0] = 8;
  // Entries are paid in script order: 8 gems less 5 leave 3, the cantrip takes none, and the third
  // entry finds 3 where it needs 5.
  c.script[0] = RITUAL, c.script[1] = CANTRIP, c.script[2] = RITUAL, c.script[3] = RITUAL;
  EXPECT_EQ(step(0), "(Test Blaze) ");
  EXPECT_EQ(step(1), "(Test Spark) ");
  EXPECT_EQ(step(2), "##red (Test Blaze) ##def ") << "3 fire gems left for 5";
  EXPECT_EQ(step(3), "##red (Test Blaze) ##def ");
  // Now 8 + 4 = 12 gems: 7 are left after the first ritual and 2 after the second, so only the
  // last entry stays red.
  giveunitfx(SCOUTUNIT, 344, 4);  // fire gems beside those he carries
  EXPECT_EQ(step(2), "(Test Blaze) ");
  EXPECT_EQ(step(3), "##red (Test Blaze) ##def ");
  c.gems[0] = 0;
  giveunitfx(SCOUTUNIT, 344, 0);
  EXPECT_EQ(step(1), "(Test Spark) ") << "a spell without gems is never red";
}

TEST_F(BattleOrders, SetBattleOrderRefusesWhatTheCommanderOrASquadCannotHold) {
  struct {
    int32_t sq, v;
    bool stored;
  } cases[] = {
      {-1, 4, false}, {-1, 6, false}, {-1, 9, false}, {-1, 1, true}, {-1, 5, true}, {-1, 10, true},
      {0, 5, false},  {0, 10, false}, {0, 4, true},   {0, 6, true},  {0, 9, true},  {3, 2, true},
  };
  for (const auto &k : cases) {
    comrec &c = com[C];
    // Order 2 with target 3 is the starting point of each row, so a refusal shows as both values
    // unchanged and a stored order as the target falling to 0.
    c.cord = 2, c.ctarg = 3;
    for (int32_t i = 0; i < COMSQUADS; i++) c.sord[i] = 2, c.starg[i] = 3;
    setbattleorder(C, k.sq, k.v);
    uint8_t order = k.sq < 0 ? c.cord : c.sord[k.sq];
    uint8_t target = k.sq < 0 ? c.ctarg : c.starg[k.sq];
    EXPECT_EQ(order, k.stored ? k.v : 2) << k.sq << " " << k.v;
    EXPECT_EQ(target, k.stored ? 0 : 3) << "an order comes with target 0";
  }
  // Values from 50 up are targets: 58 stores target 8.
  setbattleorder(C, 1, 58);
  EXPECT_EQ(com[C].starg[1], 8);
  EXPECT_EQ(com[C].sord[1], 2) << "a target keeps the order";
  // A bad commander number and a squad number one past the last must simply return; nothing is
  // expected beyond that.
  setbattleorder(-1, -1, 1);
  setbattleorder(C, COMSQUADS, 1);
}

TEST_F(BattleOrders, KeysGiveTheirOrdersThroughTheSameRule) {
  struct {
    char key;
    int32_t v;
  } cases[] = {{'a', 1}, {'f', 2}, {'g', 4}, {'c', 5}, {'h', 6}, {'r', 7}, {'e', 9}, {'s', 10},
               {'N', 50}, {'A', 52}, {'V', 53}, {'F', 54}, {'C', 55}, {'M', 58}, {'R', 59}, {'x', -1}};
  for (const auto &k : cases) EXPECT_EQ(batorderforkey(k.key), k.v) << k.key;
  com[C].cord = 1;
  // The key lookup knows nothing of who gets the order. It answers 9 for 'e' in both calls, and
  // setbattleorder() refuses it for the commander and stores it for squad 0.
  setbattleorder(C, -1, batorderforkey('e'));
  EXPECT_EQ(com[C].cord, 1) << "'e' does nothing for the commander himself";
  setbattleorder(C, 0, batorderforkey('e'));
  EXPECT_EQ(com[C].sord[0], 9);
}

}  // namespace
