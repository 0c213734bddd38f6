// The message store: receiver rules, the table's cap, the cut of long texts.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "tests/game/unitfixture.h"

namespace {

// Checks the global message table from taking a slot to resetting it. newmsg tests the receiver,
// takes the first free slot and returns its index, or -1 when it refuses; t2msg then appends
// formatted text to that slot. The search functions find a kingdom's own notes, and fixmsgref
// rewrites a commander's report after his death. The fixture gives four kingdoms different
// controllers, because the receiver rules depend on them.
class Msgs : public testing::Test {
 protected:
  void SetUp() override {
    emptytables();
    kingdom[7].controller = CTRL_HUMAN;
    kingdom[8].controller = CTRL_AI;
    kingdom[9].controller = CTRL_OUT;
    kingdom[10].controller = CTRL_ELIMINATED;
  }
};

TEST_F(Msgs, ReceiverRules) {
  struct {
    int32_t receiver;
    // The numbers from 1000 to 1199 stand for the allies of kingdoms 0 to 199. The two ends of
    // that range are accepted although the fixture sets up neither kingdom.
    bool accepted;
  } cases[] = {
      {7, true},     {8, true},      {10, true},   // a kingdom in play, an eliminated human's last turn
      {11, false},   {9, false},                    // not in play, out of the game
      {3, false},    {4, false},     {-1, false},  // special sides and nobody get nothing
      {-2, true},    {-3, false},                   // everybody
      {1000, true},  {1007, true},   {1199, true},  // allies of a kingdom
      {1200, false}, {40000, false},                // allies of no kingdom
      {200, false},  {999, false},
  };
  for (auto &c : cases) {
    int32_t m = newmsg(-1, c.receiver, MSG_GENERAL, 0);
    EXPECT_EQ(m >= 0, c.accepted) << c.receiver;
    if (m >= 0) {
      EXPECT_EQ(msg[m].receiver, c.receiver);
    }
  }
  EXPECT_EQ(readlog(), "") << "a refused receiver logs nothing";
}

TEST_F(Msgs, RefusedMessageLeavesTheStoreUntouched) {
  int32_t m = newmsg(-1, 3, MSG_GENERAL, 0);
  EXPECT_EQ(m, -1);
  // A refused message gives -1, and t2msg quietly ignores that number, so callers can pass the
  // result straight on. Other bad numbers are fatal, as BadIndexOrFormatIsFatal shows.
  t2msg(m, "lost %d", 1);
  EXPECT_EQ(highestmsg, -1);
}

TEST_F(Msgs, NewMessageIsEmptyAndTakesTheFirstFreeSlot) {
  EXPECT_EQ(newmsg(-1, 7, MSG_PROVINCE, 12), 0) << "an empty store starts at 0";
  int32_t m = newmsg(5, 7, MSG_PROVINCE, 13);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(msg[m].subject, 13);
  EXPECT_EQ(msg[m].subject2, 0);
  EXPECT_EQ(msg[m].sender, 5);
  EXPECT_EQ(msg[m].kind, MSG_PROVINCE);
  EXPECT_STREQ(msg[m].text, "");
  // Setting the kind is all it takes to free a slot. The next message fills the gap at 0, and
  // highestmsg stays at 1 because slot 1 is still in use.
  msg[0].kind = MSG_FREE;
  EXPECT_EQ(newmsg(-1, 7, MSG_GENERAL, 0), 0);
  EXPECT_EQ(highestmsg, 1);
}

TEST_F(Msgs, ClearingKeepsTheRecordsButStartsAgainAtZero) {
  newmsg(-1, 7, MSG_GENERAL, 0);
  t2msg(0, "old");
  // A value other than 0, so that the check below can tell a wiped record from one left as it was.
  // clearmsgs leaves the contents alone, which is why newmsg has to empty the slot it takes.
  memset(msg[0].data, 9, sizeof msg[0].data);
  clearmsgs();
  EXPECT_EQ(highestmsg, -1);
  EXPECT_STREQ(msg[0].text, "old");
  EXPECT_EQ(newmsg(-1, 8, MSG_GENERAL, 0), 0);
  EXPECT_STREQ(msg[0].text, "");
  EXPECT_EQ(msg[0].data[5], 0);
}

TEST_F(Msgs, FullStoreWarnsAndAFreedSlotIsReused) {
  // ASSERT stops at the first wrong index instead of reporting thousands of failures that follow
  // from it.
  for (int32_t i = 0; i < MAXMSGS; i++) ASSERT_EQ(newmsg(-1, 7, MSG_GENERAL, 0), i);
  EXPECT_EQ(newmsg(-1, 7, MSG_GENERAL, 0), -1);
  EXPECT_EQ(readlog(), "*** Warning,  out of messages\n");
  // A hole in the middle of the full table: the search has to find it there, and highestmsg must
  // not move.
  msg[1234].kind = MSG_FREE;
  EXPECT_EQ(newmsg(-1, -2, MSG_GENERAL, 0), 1234);
  EXPECT_EQ(highestmsg, MAXMSGS - 1);
}

TEST_F(Msgs, CommanderReportNamesHisProvinceOrBecomesGeneral) {
  EXPECT_EQ(msg[newmsg(-1, 7, MSG_COMMANDER, -1)].kind, MSG_GENERAL);
  clearcom(0);
  highestcom = 0;
  EXPECT_EQ(msg[newmsg(-1, 7, MSG_COMMANDER, 0)].kind, MSG_GENERAL) << "a commander without unit";
  // With a unit behind him the commander can be named, and the place of that unit goes into
  // subject2. Without one there is no place to report, so the kind falls back to MSG_GENERAL.
  setcomunr(0, 30);
  setunitlnr(30, -9);
  int32_t m = newmsg(-1, 7, MSG_COMMANDER, 0);
  EXPECT_EQ(msg[m].kind, MSG_COMMANDER);
  EXPECT_EQ(msg[m].subject, 0);
  EXPECT_EQ(msg[m].subject2, -9) << "a place code is kept as it is";
  // He has a unit, but highestcom is still 0. The limit decides, not the contents of the record.
  setcomunr(1, 31);
  EXPECT_EQ(msg[newmsg(-1, 7, MSG_COMMANDER, 1)].kind, MSG_GENERAL) << "above the highest commander";
}

TEST_F(Msgs, TextsAreCutAt1499Characters) {
  int32_t m = newmsg(-1, 7, MSG_GENERAL, 0);
  std::string thousand(1000, 'a');
  t2msg(m, "%s", thousand.c_str());
  // Texts are appended: 1000 characters are there already, so 499 of the second thousand still
  // fit. A full text swallows further calls without an error.
  t2msg(m, "%s", thousand.c_str());
  EXPECT_EQ(strlen(msg[m].text), 1499u);
  t2msg(m, "more");
  EXPECT_EQ(strlen(msg[m].text), 1499u);
  int32_t n = newmsg(-1, 7, MSG_GENERAL, 0);
  t2msg(n, "%d of %s", 3, "them");
  t2msg(n, "\n");
  EXPECT_STREQ(msg[n].text, "3 of them\n");
}

TEST_F(Msgs, FormattedTextLongerThanThePieceIsCutNotOverrun) {
  int32_t m = newmsg(-1, 7, MSG_GENERAL, 0);
  // A single long argument is cut like a long sum of pieces. A format string that is too long is
  // fatal instead, see the next test.
  std::string big(20000, 'b');
  t2msg(m, "%s", big.c_str());
  EXPECT_EQ(strlen(msg[m].text), 1499u);
}

TEST_F(Msgs, BadIndexOrFormatIsFatal) {
  EXPECT_EXIT(t2msg(MAXMSGS, "x"), testing::ExitedWithCode(1), "t2msg: bad msgnbr");
  int32_t m = newmsg(-1, 7, MSG_GENERAL, 0);
  std::string fmt(5000, 'f');
  EXPECT_EXIT(t2msg(m, fmt.c_str()), testing::ExitedWithCode(1), "t2msg: str too long");
}

TEST_F(Msgs, NotesAreFoundOnlyForTheirOwnReceiver) {
  // These two come first on purpose. A search that accepted such receivers would return one of
  // them before it reached kingdom 7's own note.
  int32_t allies = newmsg(-1, 1007, MSG_SCOUT, 40);
  int32_t all = newmsg(-1, -2, MSG_SCOUT, 40);
  EXPECT_EQ(sctmsg(7, 40), -1) << "receivers -2 and 1000 + k are no one's own notes";
  int32_t own = newmsg(-1, 7, MSG_SCOUT, 40);
  int32_t shared = newmsg(-1, 7, MSG_ALLYSCOUT, 40);
  int32_t battle = newmsg(-1, 7, MSG_BATTLE, 4711);
  EXPECT_EQ(sctmsg(7, 40), own);
  EXPECT_EQ(sctmsg8(7, 40), shared);
  EXPECT_EQ(findmsg4(7, 4711), battle);
  EXPECT_EQ(sctmsg(8, 40), -1);
  EXPECT_EQ(sctmsg(7, 41), -1);
  EXPECT_GE(allies, 0);
  EXPECT_GE(all, 0);
  EXPECT_EXIT(sctmsg(201, 40), testing::ExitedWithCode(1), "sctmsg: bad pl");
  EXPECT_EXIT(sctmsg8(-1, 40), testing::ExitedWithCode(1), "sctmsg: bad pl");
}

TEST_F(Msgs, FixmsgrefAfterADeath) {
  landcount = 20;
  highestcom = 0;
  setcomunr(0, 30);
  setunithp(30, 10);
  setunitlnr(30, 12);
  int32_t a = newmsg(-1, 7, MSG_COMMANDER, 0);
  // The unit leaves province 12 before the first message is repaired. The 12 expected below can
  // therefore come only from the place that message a stored when it was made.
  setunitlnr(30, 0);
  int32_t b = newmsg(-1, 7, MSG_COMMANDER, 0);
  fixmsgref(a);
  EXPECT_EQ(msg[a].kind, MSG_COMMANDER) << "he lives";
  // With the commander dead his number is no longer a useful subject. The stored place takes over
  // as the subject if it is a province of the map, from 12 in message a; message b holds 0 and
  // becomes general.
  setunithp(30, 0);
  fixmsgref(a);
  fixmsgref(b);
  EXPECT_EQ(msg[a].kind, MSG_PROVINCE);
  EXPECT_EQ(msg[a].subject, 12);
  EXPECT_EQ(msg[b].kind, MSG_GENERAL) << "the scratch province is no province of the map";
  // Numbers outside the used part of the table are ignored, on both sides.
  fixmsgref(-1);
  fixmsgref(highestmsg + 1);
}

TEST_F(Msgs, ResetFreesEveryMessageAndLetter) {
  newmsg(-1, 7, MSG_GENERAL, 0);
  // The letters of a kingdom lie together in one block, so this is letter 3 of kingdom 7.
  pmess[7 * LETTERSPERKDM + 3].receiver = 8;
  clearallmsgs();
  clearletters();
  EXPECT_EQ(highestmsg, -1);
  // clearallmsgs goes further than clearmsgs: it resets the records themselves, from the first to
  // the last, and not just highestmsg.
  EXPECT_EQ(msg[0].receiver, -1);
  EXPECT_EQ(msg[MAXMSGS - 1].receiver, -1);
  // The cast makes the comparison hold whether the field is signed or not.
  EXPECT_EQ((uint16_t)pmess[7 * LETTERSPERKDM + 3].receiver, 65535);
}

}  // namespace
