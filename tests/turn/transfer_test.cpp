// Moving units into squads: the rules a squad keeps, and the selected units.
#include <gtest/gtest.h>

#include <cstring>

#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_leadership.h"
#include "game/squads.h"
#include "gamedata/monsters.h"
#include "tests/turn/turnfixture.h"
#include "turn/orders.h"
#include "turn/transfer.h"
#include "game/squadunits.h"

namespace {

// Checks transferunit, which moves a unit to a commander and squad, along with the squad cache,
// the list of selected units and the leadership tests around it. A squad of -1 asks for a new one,
// and a commander of -1 takes the unit out of its squad. The answer is 1 for a move, 0 when unit,
// squad and commander stand apart, and -1 or -2 for a refusal by the rules. The tests work on
// global tables, starting from the prophet's one squad, whose number the fixture keeps in sq.
constexpr int32_t P = FIXPROPHETA;  // leads units 2..6 in squad slot 0, in FIXCAPA

class Transfer : public testing::Test {
 protected:
  void SetUp() override {
    maketurngame();
    // A new squad copies settings through the last selected unit, so a selection left from before
    // could change the outcome.
    clearselunits();
    memset(com[P].paths, 0, sizeof com[P].paths);
    com[P].host_order = ORD_DEFEND;
    sq = com[P].snr[0];
  }
  int32_t sq = -1;
};

TEST_F(Transfer, ANewSquadOfACommanderWithFiveGoesToHisFirst) {
  // Fills the prophet's remaining slots, so that asking for a new squad finds none free and falls
  // back to slot 0.
  for (int32_t i = 1; i < COMSQUADS; i++) com[P].snr[i] = FIXA * SQUADSPERKDM + 100 + i;
  ASSERT_EQ(transferunit(6, -1, -1, 0), 1);
  EXPECT_EQ(unit[6].snr, -1);
  EXPECT_EQ(transferunit(6, P, -1, 0), 1);
  EXPECT_EQ(unit[6].snr, sq);
}

TEST_F(Transfer, ANewSquadInheritsTheSettingsOfTheLastSelectedUnitsSquad) {
  comrec &c = com[P];
  c.sord[0] = 2, c.starg[0] = 5, c.sxpos[0] = 3, c.sypos[0] = -4, c.sqstate[0] = 1;
  // Unit 2 is still in slot 0's squad when it is selected and moved, which is how the settings of
  // slot 0 reach slot 1.
  EXPECT_EQ(selectunit(2), 0);
  EXPECT_EQ(transferunit(2, P, -1, 0), 1);
  const int32_t made = c.snr[1];
  ASSERT_NE(made, -1);
  EXPECT_NE(made, sq);
  EXPECT_EQ(unit[2].snr, made);
  EXPECT_EQ(c.sord[1], 2);
  EXPECT_EQ(c.starg[1], 5);
  EXPECT_EQ(c.sxpos[1], 3);
  EXPECT_EQ(c.sypos[1], -4);
  EXPECT_EQ(c.sqstate[1], 1);
}

TEST_F(Transfer, ALeadershipRefusalFreesTheSquadItMade) {
  // The prophet leads four already; his ordinary capacity is cut to none.
  ASSERT_EQ(transferunit(2, -1, -1, 0), 1);
  setunitsnr(2, sq);
  mondata[FIXLEADERTYPE].flags3 |= LEAD_NONE;
  // After a refusal the unit stays in its old squad with keepout 0 and ends up in none with
  // keepout 1.
  struct {
    int32_t keepout;
    int32_t after;
  } cases[] = {{0, sq}, {1, -1}};
  for (const auto &k : cases) {
    setunitsnr(2, sq);
    EXPECT_EQ(transferunit(2, P, -1, k.keepout), -2) << "every kind is full";
    EXPECT_EQ(com[P].snr[1], -1) << "no empty squad number is left behind";
    EXPECT_EQ(unit[2].snr, k.after) << k.keepout;
  }
  // Ordinary leadership is given back, so that what refuses the magic being is its own kind; the
  // answer is then -1 and no longer -2.
  mondata[FIXLEADERTYPE].flags3 &= ~LEAD_NONE;
  mondata[FIXMONSTERTYPE].flags3 = MF3_MAGICBEING;
  setunitmnr(2, FIXMONSTERTYPE);
  EXPECT_EQ(transferunit(2, P, -1, 0), -1) << "only the magic kind is full";
  EXPECT_EQ(com[P].snr[1], -1);
}

// The type with morale 50 plays the mindless one. Unit 3 is refused while it is ordinary and
// accepted in the same squad once it has that type too.
TEST_F(Transfer, MindlessUnitsKeepApartFromOthers) {
  mondata[FIXMONSTERTYPE].mor = 50;
  ASSERT_EQ(transferunit(2, -1, -1, 0), 1);
  ASSERT_EQ(transferunit(3, -1, -1, 0), 1);
  setunitmnr(2, FIXMONSTERTYPE);
  EXPECT_EQ(transferunit(2, P, sq, 0), -1) << "a mindless unit into a squad of others";
  EXPECT_EQ(unit[2].snr, -1);
  EXPECT_EQ(transferunit(2, P, -1, 0), 1) << "into a squad of its own";
  const int32_t own = unit[2].snr;
  EXPECT_EQ(transferunit(3, P, own, 0), -1) << "another unit into the mindless squad";
  setunitmnr(3, FIXMONSTERTYPE);
  EXPECT_EQ(transferunit(3, P, own, 0), 1);
}

TEST_F(Transfer, RefusedWhereUnitSquadOrCommanderStandApart) {
  ASSERT_EQ(transferunit(2, -1, -1, 0), 1);
  setunitsnr(2, sq);
  EXPECT_EQ(transferunit(2, FIXSCOUTA, -1, 0), 0) << "the scout stands in province 2";
  EXPECT_EQ(unit[2].snr, sq);
  EXPECT_EQ(transferunit(2, FIXSCOUTA, -1, 1), 0);
  EXPECT_EQ(unit[2].snr, -1);
  putscout(FIXCAPA);
  // Unit 2 now stands with the scout, but the units still in the squad are elsewhere. The squad is
  // not the scout's either, yet the answer is 0 and not -1: its place counts first.
  for (int32_t u = 3; u <= 6; u++) setunitlnr(u, OWNLAND);
  EXPECT_EQ(transferunit(2, FIXSCOUTA, sq, 0), 0) << "the squad stands elsewhere";
  EXPECT_EQ(transferunit(2, FIXSCOUTA, sq, 0), 0);
  EXPECT_EQ(transferunit(2, FIXSCOUTA, FIXA * SQUADSPERKDM + 4999, 0), -1) << "not his squad";
}

TEST_F(Transfer, ANamedMercenaryTakesNoUnits) {
  // The unit is placed so that the refusal is -1, the answer of a rule, and not the 0 given for
  // standing apart.
  setunitlnr(2, MAXLNR);
  setunitsnr(2, -1);
  EXPECT_EQ(transferunit(2, FIXMERCLEADER, -1, 0), -1);
  EXPECT_EQ(unit[2].snr, -1);
  EXPECT_EQ(com[FIXMERCLEADER].snr[1], -1);
  EXPECT_EQ(selectunit(28), -1) << "nor can he be selected";
}

TEST_F(Transfer, ASneakingCommanderWithAUnitThatCannotSneakMovesOrDefends) {
  struct {
    int32_t where;
    int32_t order;
  } cases[] = {{FIXCAPA, ORD_MOVE}, {ENEMYLAND, ORD_DEFEND}};
  for (int32_t t : {FIXLEADERTYPE, FIXTROOPTYPE}) mondata[t].mapmove = 2;
  for (const auto &k : cases) {
    // Commander and unit move together, or the transfer would be refused for distance. The goal is
    // OWNLAND in both rows; the starting province decides between moving and defending.
    setunitlnr(com[P].unr, k.where);
    setunitlnr(2, k.where);
    setunitsnr(2, -1);
    com[P].snr[1] = -1;
    com[P].host_order = ORD_SNEAK;
    com[P]._a1 = OWNLAND;
    EXPECT_EQ(transferunit(2, P, -1, 1), 1);
    EXPECT_EQ(com[P].host_order, k.order) << k.where;
  }
}

// Units 2 and 3 are both undisciplined, so the skirmish formation outlasts the first departure and
// ends with the second.
TEST_F(Transfer, TheLastUndisciplinedUnitLeavingASkirmishSquadPutsItBackToBox) {
  giveunitfx(2, FX_UNDISC, 1);
  giveunitfx(3, FX_UNDISC, 1);
  com[P].sqstate[0] = FORM_SKIRMISH;
  EXPECT_EQ(transferunit(2, -1, -1, 0), 1);
  EXPECT_EQ(com[P].sqstate[0], FORM_SKIRMISH) << "another undisciplined unit stays";
  EXPECT_EQ(transferunit(3, -1, -1, 0), 1);
  EXPECT_EQ(com[P].sqstate[0], FORM_BOX);
  EXPECT_EQ(resetformation(-1), 0);
}

TEST_F(Transfer, EveryTransferEmptiesTheSquadCache) {
  EXPECT_EQ(cachedsquadcount(sq), 5);
  EXPECT_EQ(cachedsquadsize(sq), squadsize(sq));
  EXPECT_EQ(cachedsquadcount(-1), -1);
  // setunitsnr does not touch the cache, so the old count of 5 is still answered; transferunit
  // empties it, and the next count is a fresh 4.
  setunitsnr(6, -1);  // behind the cache's back
  EXPECT_EQ(cachedsquadcount(sq), 5);
  setunitsnr(6, sq);
  ASSERT_EQ(transferunit(6, -1, -1, 0), 1);
  EXPECT_EQ(cachedsquadcount(sq), 4);
  // Two squads sharing an entry take it over in turn.
  EXPECT_EQ(cachedsquadcount(sq + 512), 0);
  // Squad numbers 512 apart share an entry, so an entry must be checked against its squad before
  // its count is used.
  EXPECT_EQ(cachedsquadcount(sq), 4);
}

// The list may have holes. Unit 5 takes the entry unit 3 left, and when entries 2 and 1 are freed
// selunitlast drops past both to 0.
TEST_F(Transfer, SelectedUnitsTakeTheFirstFreeEntry) {
  EXPECT_EQ(selectunit(2), 0);
  EXPECT_EQ(selectunit(3), 1);
  EXPECT_EQ(selectunit(4), 2);
  EXPECT_EQ(selectunit(3), 1) << "already selected";
  EXPECT_EQ(selectunit(-1), -1);
  deselectunit(3);
  EXPECT_EQ(selunitcount(), 2);
  EXPECT_EQ(selectunit(5), 1) << "into the freed entry";
  deselectunit(4);
  deselectunit(5);
  EXPECT_EQ(selunitlast, 0);
  EXPECT_EQ(selunitindex(2), 0);
  EXPECT_EQ(selunitindex(4), -1);
}

TEST_F(Transfer, CanLeadAsksForTheKindTheFirstSelectedUnitNeeds) {
  EXPECT_EQ(cltu(P), 0) << "nothing selected";
  selectunit(2);
  EXPECT_EQ(cltu(P), 1);
  mondata[FIXMONSTERTYPE].flags3 = MF3_NEEDUNDEADLDR;
  // The unit changes type while selected, so cltu has to look at it afresh on each call.
  setunitmnr(2, FIXMONSTERTYPE);
  EXPECT_EQ(cltu(P), 0);
}

// The root is rounded up: 625 gives 25 and 626 gives 26. Negative input gives 0, and results stop
// at 10000, so INT32_MAX does not reach its true root of about 46341.
TEST(TransferIsqrt, SmallestRootAtLeast) {
  struct {
    int32_t n, root;
  } cases[] = {{626, 26}, {625, 25}, {0, 0}, {-7, 0}, {1, 1}, {24, 5}, {624, 25},
               {99980001, 9999}, {99980002, 10000}, {INT32_MAX, 10000}};
  for (const auto &c : cases) EXPECT_EQ(isqrt(c.n), c.root) << c.n;
}

}  // namespace
