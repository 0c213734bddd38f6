// The date phrase of a turn and the count of a player's readable messages.
#include <gtest/gtest.h>

#include <cstring>

#include "game/msgs.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "info/msgstore.h"
#include "tests/support/game/fixturegame.h"

namespace {

TEST(MsgStore, DateOfTheTurn) {
  // Turns count from 0 with twelve to a year: turn 11 closes the first year, and turn 13 is the
  // second turn of year 2. A negative turn has no date.
  const struct {
    int32_t turn;
    const char *date;
  } rows[] = {
      {0, "Early Spring in the first year of the quellaris wars"},
      {11, "Late Winter in the first year of the quellaris wars"},
      {13, "Spring in the year 2 of the quellaris wars"},
      {-1, "Sometime during the quellaris wars"},
  };
  for (const auto &r : rows) {
    gameturn = r.turn;
    EXPECT_STREQ(wardate(), r.date);
  }
}

TEST(MsgStore, NotesAndFreeSlotsAreNotCounted) {
  makefixturegame();
  clearallmsgs();
  EXPECT_EQ(nbrofmsg(FIXA), 0);
  newmsg(-1, FIXA, MSG_GENERAL, 0);
  newmsg(-1, FIXA, MSG_SCOUT, 3);
  newmsg(-1, FIXA, MSG_ALLYSCOUT, 3);
  newmsg(-1, RCV_ALL, MSG_PROVINCE, 2);
  newmsg(-1, FIXC, MSG_GENERAL, 0);
  // Adding the nation's number to RCV_ALLIES addresses that nation's team, here A and B but not C.
  const int32_t team = newmsg(-1, RCV_ALLIES + FIXA, MSG_GENERAL, 0);
  ASSERT_GE(team, 0);
  // A counts its general message, everybody's and the team's; the two scout notes are left out.
  EXPECT_EQ(nbrofmsg(FIXA), 3);
  EXPECT_EQ(nbrofmsg(FIXB), 2);  // everybody's, and A's team's
  EXPECT_EQ(nbrofmsg(FIXC), 2);
}

}  // namespace
