// The army set-up's steps: picking units by gesture, moving the picked ones
// with a word on what refused them, presets and order keys over an order
// line, and the rectangle a squad takes in the deployment picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "game/rules_leadership.h"
#include "game/squadunits.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "tests/turn/turnfixture.h"
#include "turn/armysetup.h"
#include "turn/battleorders.h"
#include "turn/deploy.h"
#include "turn/orders.h"
#include "turn/transfer.h"

namespace armysetup_test_file {
namespace {

constexpr int32_t P = FIXPROPHETA;  // leads units 2..6 in squad slot 0, in FIXCAPA
constexpr int32_t GOD = FIXGODA;    // in FIXCAPA too

// Each test starts from a freshly made game with an empty selection, P's squad number in sq and
// ten garrison units. The picked units sit in the global selunits table, while p holds what goes
// with them: the squad they belong to (-1 the garrison, -2 nothing picked) and the anchor for
// shift clicks.
class ArmySetup : public testing::Test {
 protected:
  void SetUp() override {
    maketurngame();
    clearselunits();
    com[P].host_order = ORD_DEFEND;
    sq = com[P].snr[0];
    // A garrison of ten: units 33..42.
    const int32_t last = newunits(FIXTROOPTYPE, FIXA, 10, FIXCAPA, -1);
    ASSERT_GE(last, 0);
    // Walks down from the last new unit and inserts at the front, so garrison ends in ascending
    // order: garrison[0] is 33 and garrison[9] is 42. It fills up to ten entries, so a garrison
    // that is already full stays as it was.
    for (int32_t u = last; garrison.size() < 10; u--)
      if (unit[u].lnr == FIXCAPA && unit[u].snr == -1 && unit[u].mnr == FIXTROOPTYPE) garrison.insert(garrison.begin(), u);
  }
  // The type table is global and outlives the test, so a flag left set by a row that stopped early
  // would reach later tests in this process.
  void TearDown() override { mondata[FIXLEADERTYPE].flags3 &= ~LEAD_NONE; }
  // The selection table may have holes, marked by negative entries, up to selunitlast; they are
  // skipped here.
  std::vector<int32_t> picked() const {
    std::vector<int32_t> out;
    for (int32_t i = 0; i <= selunitlast; i++)
      if (selunits[i] >= 0) out.push_back(selunits[i]);
    return out;
  }
  int32_t sq = -1;
  std::vector<int32_t> garrison;
  const armyview v{FIXA, FIXCAPA, -1};
  armypick p;
};

// The steps build on each other, so their order matters. Units 2..6 are the squad: shift from 2 to
// 5 picks four, dropping 4 leaves three, and inverting over the five leaves 4 and 6.
TEST_F(ArmySetup, GesturesPickWithinOneSquad) {
  const int32_t g0 = garrison[0], g3 = garrison[3], g5 = garrison[5];
  unit[g3].aff = 0x4;  // starving
  unit[garrison[4]].aff = 0x1;  // diseased
  // The diseased unit is also the experienced one, so the 'e' step finds a unit already picked and
  // the count stays at two.
  unit[garrison[4]].xp = 60;
  // One garrison unit of another type: the double click on g0 then takes nine of the ten, and the
  // alt click brings in the tenth.
  setunitmnr(garrison[9], FIXMONSTERTYPE);
  struct step {
    const char *what;
    char key;         // 0: a click
    int32_t unr, dbl, all, range;
    int32_t squad;    // the pick's squad afterwards
    size_t count;     // units picked afterwards
  } steps[] = {
      {"a click picks one garrison unit", 0, g0, 0, 0, 0, -1, 1},
      {"a click on a squad's unit starts afresh", 0, 2, 0, 0, 0, sq, 1},
      {"shift from the anchor", 0, 5, 0, 0, 1, sq, 4},
      {"a click on a picked unit drops it", 0, 4, 0, 0, 0, sq, 3},
      {"invert over the squad", 'i', 2, 0, 0, 0, sq, 2},
      {"all of the garrison", 'a', g5, 0, 0, 0, -1, 10},
      {"invert: none left, nothing picked", 'i', g5, 0, 0, 0, -2, 0},
      {"starving", 's', g0, 0, 0, 0, -1, 1},
      {"diseased adds to it", 'd', g0, 0, 0, 0, -1, 2},
      {"experienced adds none new", 'e', g0, 0, 0, 0, -1, 2},
      {"a double click: the whole type", 0, g0, 1, 0, 0, -1, 9},
      {"alt on the other type adds it", 0, garrison[9], 0, 1, 0, -1, 10},
  };
  for (const step &s : steps) {
    if (s.key) picksquadunits(v, p, s.unr, s.key);
    else clickunit(v, p, s.unr, s.dbl, s.all, s.range);
    EXPECT_EQ(p.squad, s.squad) << s.what;
    EXPECT_EQ(picked().size(), s.count) << s.what;
  }
  dropselection(p);
  EXPECT_EQ(selunitcount(), 0);
  EXPECT_EQ(p.squad, -2);
  EXPECT_EQ(p.anchor, -1);
}

// Each row sets up its own obstacle, moves the ten garrison units and checks how many went, what
// the message says and where the units ended. The lambdas capture by reference, so they see the
// garrison and sq of the game rebuilt for their row.
TEST_F(ArmySetup, TransfersOfThePickedAndWhatRefusedThem) {
  struct row {
    const char *what;
    std::function<void()> setup;
    int32_t cnr, into;  // into: a squad slot of P, -1 a new squad
    int32_t moved;
    const char *message;  // a part of the message, "" none
    std::function<void()> after;
  };
  const std::vector<row> rows = {
      {"ten into a new squad", [] {}, P, -1, 10, "",
       [&] {
         EXPECT_NE(com[P].snr[1], -1);
         EXPECT_EQ(cachedsquadcount(com[P].snr[1]), 10);
         EXPECT_EQ(unit[garrison[0]].snr, com[P].snr[1]);
       }},
      {"a commander with five squads: his first",
       [&] {
         // Fills the remaining squad slots, so that no slot is free for a new squad and the units
         // must join the squad in slot 0.
         for (int32_t i = 1; i < COMSQUADS; i++) com[P].snr[i] = FIXA * SQUADSPERKDM + 100 + i;
       },
       P, -1, 10, "", [&] { EXPECT_EQ(unit[garrison[9]].snr, sq); }},
      {"leadership full: no squad left behind", [] { mondata[FIXLEADERTYPE].flags3 |= LEAD_NONE; }, P, -1, 0,
       "10 units were not moved:\nthe commander's leadership is full (10)",
       [&] {
         // With all ten refused, the slot a new squad would have taken must be free again.
         EXPECT_EQ(com[P].snr[1], -1);
         EXPECT_EQ(unit[garrison[0]].snr, -1);
       }},
      {"a mindless unit into a squad of others",
       [&] {
         // Morale 50 is what makes this type count as mindless. One such unit is refused while the
         // other nine still move, so a refusal does not stop the whole transfer.
         mondata[FIXMONSTERTYPE].mor = 50;
         setunitmnr(garrison[0], FIXMONSTERTYPE);
       },
       P, 0, 9, "1 unit was not moved:\nmindless units and other units cannot share a squad (1)",
       [&] { EXPECT_EQ(unit[garrison[0]].snr, -1); }},
      {"units apart from the commander", [&] { setunitlnr(com[FIXSCOUTA].unr, OWNLAND); }, FIXSCOUTA, -1, 0,
       "the units and the commander are not in the same province (10)", [] {}},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.what);
    maketurngame();
    // Must come before SetUp, which adds units until there are ten: with the old ten still listed
    // it would keep the numbers from the previous row's game.
    garrison.clear();
    SetUp();
    r.setup();
    for (int32_t u : garrison) selectunit(u);
    // selectunit fills the table without going through clickunit, so the pick's squad is set by
    // hand to the garrison, where these units stand.
    p.squad = -1;
    const transferrefusals t = transferpicked(p, r.cnr, r.into >= 0 ? com[P].snr[r.into] : -1);
    EXPECT_EQ(t.moved, r.moved);
    char text[600];
    refusaltext(t, text, sizeof text);
    if (r.message[0]) EXPECT_NE(std::string(text).find(r.message), std::string::npos) << text;
    else EXPECT_STREQ(text, "");
    EXPECT_EQ(selunitcount(), 0) << "nothing stays picked";
    EXPECT_EQ(p.squad, -2);
    r.after();
    // Rows change the type table itself; both changes are undone here so that the next row meets
    // ordinary leaders and monsters.
    mondata[FIXLEADERTYPE].flags3 &= ~LEAD_NONE;
    mondata[FIXMONSTERTYPE].mor = 0;
  }
}

// Two units join, one of them undisciplined. When that one goes back to the garrison the other
// stays in the squad, so the return to the box formation comes from the last undisciplined unit
// leaving, not from the squad emptying.
TEST_F(ArmySetup, AnUndisciplinedUnitMakesItsSquadSkirmishUntilTheLastOneLeaves) {
  giveunitfx(garrison[0], FX_UNDISC, 1);
  selectunit(garrison[0]);
  selectunit(garrison[1]);
  transferpicked(p, -1, sq);
  EXPECT_EQ(com[P].sqstate[0], FORM_SKIRMISH);
  selectunit(garrison[0]);
  garrisonpicked(p);
  EXPECT_EQ(unit[garrison[0]].snr, -1);
  EXPECT_EQ(com[P].sqstate[0], FORM_BOX);
}

// An order line is a base for its kind plus a commander or squad number, and a preset keeps its
// kind in its first element. Pasting needs the two kinds to match.
TEST_F(ArmySetup, PresetsGoOnlyOntoAnOrderLineOfTheirKind) {
  comrec &c = com[P];
  c.cord = BO_CAST, c.ctarg = 0;
  const int16_t script[SCRIPTLEN] = {SC_HOLD, 12, SC_END, SC_END, SC_END};
  memcpy(c.script, script, sizeof script);
  c.sord[0] = BO_FIRE, c.starg[0] = 2;
  const int32_t comline = AS_COMORDER + P, godline = AS_COMORDER + GOD, squadline = AS_SQUADORDER + sq;
  EXPECT_EQ(copypreset(FIXA, 1, comline), 1);
  EXPECT_EQ(copypreset(FIXA, 3, squadline), 1);
  EXPECT_EQ(copypreset(FIXA, 4, 100000 + 2), 0) << "not over an order line";
  EXPECT_EQ(kingdom[FIXA].presets[1][0], PRESET_COM);
  EXPECT_EQ(kingdom[FIXA].presets[3][0], PRESET_SQUAD);
  comrec &god = com[GOD];
  god.cord = BO_ATTACK;
  for (int16_t &e : god.script) e = SC_END;
  struct {
    const char *what;
    int32_t preset, over, done;
  } cases[] = {
      {"a squad preset over a commander", 3, godline, 0},
      {"an empty preset", 7, godline, 0},
      {"a commander preset over a squad", 1, squadline, 0},
      {"a commander preset over a commander", 1, godline, 1},
  };
  // The three refused pastes come first and the accepted one last, so the god's orders checked
  // below come from preset 1.
  for (const auto &k : cases) EXPECT_EQ(pastepreset(FIXA, k.preset, k.over), k.done) << k.what;
  EXPECT_EQ(god.cord, BO_CAST);
  EXPECT_EQ(memcmp(god.script, script, sizeof script), 0);
  // Wipes the squad's orders first, so that finding BO_FIRE and target 2 again proves the paste
  // wrote them.
  c.sord[0] = 0, c.starg[0] = 0;
  EXPECT_EQ(pastepreset(FIXA, 3, squadline), 1);
  EXPECT_EQ(c.sord[0], BO_FIRE);
  EXPECT_EQ(c.starg[0], 2);
}

// The rows run on one commander and check all four fields each time, so a refused key must also
// leave the earlier orders alone. Small letters give orders and capitals set targets: 'A' changes
// the target to 2 and keeps BO_ATTACK. The 'c' row returns 1 although the squad's order stays
// BO_FIRE.
TEST_F(ArmySetup, OrderKeysOverAnOrderLine) {
  comrec &c = com[P];
  c.cord = c.ctarg = c.sord[0] = c.starg[0] = 0;
  const int32_t comline = AS_COMORDER + P, squadline = AS_SQUADORDER + sq;
  struct {
    const char *what;
    int32_t over;
    char key;
    int32_t done, cord, ctarg, sord, starg;
  } cases[] = {
      {"attack for the commander", comline, 'a', 1, BO_ATTACK, 0, 0, 0},
      {"his target archers", comline, 'A', 1, BO_ATTACK, 2, 0, 0},
      {"guard commander is not his", comline, 'g', 0, BO_ATTACK, 2, 0, 0},
      {"hold and attack is not his", comline, 'h', 0, BO_ATTACK, 2, 0, 0},
      {"fire and keep distance is not his", comline, 'e', 0, BO_ATTACK, 2, 0, 0},
      {"fire for the squad", squadline, 'f', 1, BO_ATTACK, 2, BO_FIRE, 0},
      {"the squad's target rearmost", squadline, 'R', 1, BO_ATTACK, 2, BO_FIRE, 9},
      {"casting is not a squad's", squadline, 'c', 1, BO_ATTACK, 2, BO_FIRE, 9},
      {"over a unit nothing", 100000 + 2, 'a', 0, BO_ATTACK, 2, BO_FIRE, 9},
  };
  for (const auto &k : cases) {
    EXPECT_EQ(orderkeyonline(k.over, batorderforkey(k.key)), k.done) << k.what;
    EXPECT_EQ(c.cord, k.cord) << k.what;
    EXPECT_EQ(c.ctarg, k.ctarg) << k.what;
    EXPECT_EQ(c.sord[0], k.sord) << k.what;
    EXPECT_EQ(c.starg[0], k.starg) << k.what;
  }
}

// Sizes come in steps of a twenty-first of the field width. Twelve units in a line take one step
// by two; sparse doubles the height to 40 and double halves it to 10.
TEST(ArmySetupPicture, SquadRectangles) {
  const float fw = 210;  // fw / 21 = 10
  struct {
    int32_t formation, size;
    float w, h;
  } cases[] = {
      {FORM_BOX, 7, 20, 20},       // isqrt(2) = 2 steps
      {FORM_SKIRMISH, 7, 20, 20},  // isqrt(3) = 2
      {FORM_BOX, 40, 30, 30},      // isqrt(7) = 3
      {FORM_BOX, 1, 10, 10},
      {FORM_BOX, 0, 1, 1},         // at least 1
      {FORM_LINE, 12, 10, 20},
      {FORM_SPARSE, 12, 10, 40},
      {FORM_DOUBLE, 12, 10, 10},
  };
  for (const auto &k : cases) {
    // No row expects zero, so a size that squadrect failed to write would show up.
    float w = 0, h = 0;
    squadrect(k.formation, k.size, fw, &w, &h);
    EXPECT_FLOAT_EQ(w, k.w) << k.formation << " " << k.size;
    EXPECT_FLOAT_EQ(h, k.h) << k.formation << " " << k.size;
  }
}

}  // namespace
}  // namespace armysetup_test_file
