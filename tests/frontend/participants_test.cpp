// The participants table, its check and its seats in the kingdoms.
#include <gtest/gtest.h>

#include "foundation/random.h"
#include "frontend/participants.h"
#include "game/records_kingdom.h"
#include "game/rules_kingdom.h"
#include "gamedata/nations.h"
#include "tests/support/game/godfixture.h"

namespace {

// The participants table, the kingdoms and mapallowedflag are globals, so the table and the flag
// are reset both before and after each test and nothing leaks into the next one.
class Participants : public GodTest {
 protected:
  void SetUp() override {
    GodTest::SetUp();
    clearparticipants();
    mapallowedflag = 0;
  }
  void TearDown() override {
    mapallowedflag = 0;
    clearparticipants();
    GodTest::TearDown();
  }
  // Appends a row by raising lastparticipant first: the first row after a clear is
  // participants[0], and the tests index the table by that order. The row is zeroed before it is
  // filled, so ai[4], the computer type, stays 0 unless a test sets it.
  participantrow &row(uint16_t kind, int16_t nation, int16_t team = -1, uint16_t disciple = 0) {
    participantrow &p = participants[++lastparticipant];
    p = {};
    p.kind = kind;
    p.nation = nation;
    p.team = team;
    p.disciple = disciple;
    if (kind == PK_AI) p.ai[0] = 2;
    return p;
  }
};

TEST_F(Participants, CheckTable) {
  EXPECT_EQ(checkparticipants(), -4);  // empty
  row(PK_HUMAN, 10);
  row(PK_AI, PN_RANDOM);
  EXPECT_EQ(checkparticipants(), 1);
  // The second fixed claim on nation 10 gives -1; the random row before it claimed no nation and
  // did not clash.
  row(PK_AI, 10);
  EXPECT_EQ(checkparticipants(), -1);
  participants[2].nation = 11;
  // With row 0 turned over to the computer no human is left, which gets the same -4 as an empty
  // table.
  participants[0].kind = PK_AI;
  EXPECT_EQ(checkparticipants(), -4);  // no human
  participants[0].kind = PK_HUMAN;
  // All three rows on team 3 leave nobody to play against; moving one row to team 4 makes two
  // teams and the check passes again.
  for (int32_t r = 0; r <= lastparticipant; r++) participants[r].team = 3;
  EXPECT_EQ(checkparticipants(), -5);
  participants[1].team = 4;
  EXPECT_EQ(checkparticipants(), 1);
}

TEST_F(Participants, RemovedRowsHaveNoSayInTheOneTeamTest) {
  row(PK_HUMAN, 10, 1);
  row(PK_AI, 11, 1);
  row(PK_REMOVED, 12, 2);  // its old team differs
  EXPECT_EQ(checkparticipants(), -5);
  participants[2].team = -1;
  EXPECT_EQ(checkparticipants(), -5);
  // The row is blanked but lastparticipant stays 2, so the removed row that follows lands at index
  // 3.
  participants[2] = {};
  row(PK_REMOVED, 10, 1);  // nor does a removed row hold a nation
  EXPECT_EQ(checkparticipants(), -5);
}

TEST_F(Participants, RowsToKingdomsWithDrawnComputerTypes) {
  participantrow &h = row(PK_HUMAN, 10);
  (void)h;
  participantrow &a = row(PK_AI, 11);
  a.ai[0] = 4;
  a.ai[1] = 77;
  a.ai[4] = 3;
  a.ai[7] = 9;
  row(PK_AI, 12);  // type 0: drawn
  // s2k must keep a special controller in a kingdom that has no row, yet clear the leftover
  // computer player in kingdom 40.
  kingdom[2].controller = CTRL_SPECIAL;
  kingdom[40].controller = CTRL_AI;  // left from an earlier game
  seedrandom(1);
  s2k(1);
  EXPECT_EQ(kingdom[10].controller, CTRL_HUMAN);
  EXPECT_EQ(kingdom[11].controller, CTRL_AI);
  EXPECT_EQ(kingdom[11].ailevel, 4);
  EXPECT_EQ(kingdom[11].aistate[0], 77);
  EXPECT_EQ(kingdom[11].aitype, 3);
  EXPECT_EQ(kingdom[11].aistate2[2], 9);
  EXPECT_GE(kingdom[12].aitype, 1);
  EXPECT_LE(kingdom[12].aitype, 3);
  EXPECT_EQ(kingdom[2].controller, CTRL_SPECIAL);
  EXPECT_EQ(kingdom[40].controller, CTRL_NONE);
  // Rows with team -1 are each their own leader.
  for (int32_t k : {10, 11, 12}) EXPECT_EQ(kingdom[k].teamleader, k);
}

TEST_F(Participants, RandomNationsOfTheEra) {
  for (int32_t i = 0; i < 4; i++) row(PK_AI, PN_RANDOM);
  seedrandom(2);
  s2k(2);
  for (int32_t r = 0; r < 4; r++) {
    // s2k writes the drawn nation back into the row, replacing PN_RANDOM.
    int32_t n = participants[r].nation;
    ASSERT_GE(n, 0);
    EXPECT_TRUE(nationinera(n, 2)) << n;
    EXPECT_EQ(kingdom[n].controller, CTRL_AI);
  }
}

TEST_F(Participants, RandomLandNationTakesAnyFreeNationFromTheTwoThousandthDraw) {
  freeallnations();
  // The only nation left carries feature 293, which marks a water nation, so no draw for a land
  // nation can match it; s2k then has to settle for it.
  makegodnation(150, {{293, 1}}, {});
  row(PK_HUMAN, PN_RANDOMLAND);
  seedrandom(3);
  s2k(1);
  EXPECT_EQ(participants[0].nation, 150);
  EXPECT_EQ(kingdom[150].controller, CTRL_HUMAN);
}

TEST_F(Participants, RandomNationsKeepToTheMap) {
  freeallnations();
  makegodnation(150, {}, {});
  makegodnation(151, {}, {});
  mapallowedflag = 1;
  for (uint8_t &a : mapallowed) a = 0;
  // Both nations are free, but with the flag set only 151 is open to the draw.
  mapallowed[151] = 1;
  row(PK_AI, PN_RANDOM);
  seedrandom(4);
  s2k(1);
  EXPECT_EQ(participants[0].nation, 151);
}

TEST_F(Participants, MoreRandomRowsThanNations) {
  freeallnations();
  makegodnation(150, {}, {});
  row(PK_HUMAN, PN_RANDOM);
  row(PK_AI, PN_RANDOM);
  // The first row takes 150 and the second finds nothing. EXPECT_EXIT runs the call in a child
  // process, so the exit does not end the test program.
  EXPECT_EXIT(s2k(1), testing::ExitedWithCode(1), "no nation available");
}

TEST_F(Participants, TeamLeaders) {
  row(PK_HUMAN, 10, 1);
  // Disciples 11 and 13 follow 10, the one row of team 1 without the disciple mark.
  row(PK_AI, 11, 1, 1);
  row(PK_AI, 12, 2);
  row(PK_AI, 13, 1, 1);
  row(PK_REMOVED, 14, 3, 1);  // a removed disciple of a team that has no pretender
  s2k(1);
  EXPECT_EQ(kingdom[10].teamleader, 10);
  EXPECT_EQ(kingdom[11].teamleader, 10);
  EXPECT_EQ(kingdom[13].teamleader, 10);
  EXPECT_EQ(kingdom[12].teamleader, 12);
  EXPECT_EQ(kingdom[14].teamleader, 14);
}

TEST_F(Participants, NationFree) {
  EXPECT_EQ(nationfree(10), 1);
  kingdom[10].controller = CTRL_HUMAN;
  EXPECT_EQ(nationfree(10), 0);
  freeallnations();
  makegodnation(150, {}, {});
  makegodnation(151, {}, {});
  EXPECT_EQ(nationfree(150), 1);
  kingdom[150].controller = CTRL_AI;
  // Kingdom 151 has no controller itself; only the name shared with 150, which is in play, makes
  // it taken.
  snprintf(nationdata[151].name, sizeof nationdata[151].name, "%s", nationdata[150].name);
  EXPECT_EQ(nationfree(151), 0);  // a nation of that name plays
  EXPECT_EQ(nationfree(152), 0);  // a free slot
  EXPECT_EXIT(nationfree(-1), testing::ExitedWithCode(1), "kia");
}

}  // namespace
