// What a nation knows of a province.
#include <gtest/gtest.h>

#include <vector>

#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "host/phases.h"
#include "tests/turn/turnfixture.h"
#include "turn/infolevel.h"
#include "turn/selection.h"

namespace {

// Checks the bit mask infolevel() gives for a province and a nation, from the sources a nation
// has: its own land, a commander on the spot, scouting notes and names learned earlier. Knowledge
// spreads from a well-known province to its neighbours, and no further. The fast mode skips some
// sources, and knowledgepass() may change how the answer is found but never the answer. SetUp
// takes the scout off the map and clears all messages, so each test adds its own sources.
class Knowledge : public testing::Test {
 protected:
  void SetUp() override {
    maketurngame();
    putscout(-1);
    clearallmsgs();
  }
};

TEST_F(Knowledge, Masks) {
  // The two masks differ in the bit 0x4 alone, which the besieger lacks.
  EXPECT_EQ(infolevel(BESIEGING, FIXA, 0), 0x4afb) << "the countryside without the fort";
  EXPECT_EQ(infolevel(OWNLAND, FIXA, 0), 0x4aff);
  land[19].scouted[FIXA] = 1;
  EXPECT_EQ(infolevel(19, FIXA, 0), 0x4000) << "known by name only";
  EXPECT_EQ(infolevel(19, FIXA, 1), 0x4000);
  EXPECT_EQ(infolevel(0, FIXA, 0), 0);
  EXPECT_EQ(infolevel(19, -1, 0), 0);
  gameinfo.winner = FIXB;
  // -1 has every bit set, so any test of a bit succeeds.
  EXPECT_EQ(infolevel(19, FIXC, 0), -1) << "after the game is won";
}

TEST_F(Knowledge, OneRing) {
  putscout(13);
  // Masked, since only these bits matter here and others may be set too.
  EXPECT_EQ(infolevel(13, FIXA, 0) & 0x4347, 0x4347);
  EXPECT_EQ(infolevel(18, FIXA, 0), 0x4001) << "next to the commander";
  EXPECT_EQ(infolevel(19, FIXA, 0), 0) << "the knowledge spreads one ring only";
  giveunitfx(SCOUTUNIT, FX_SCOUT, 1);
  EXPECT_EQ(infolevel(13, FIXA, 0) & 0xa38, 0xa38);
}

TEST_F(Knowledge, ScoutingNotesAndTheFastMode) {
  int32_t m = newmsg(-1, FIXA, MSG_SCOUT, 19);
  ASSERT_GE(m, 0);
  EXPECT_EQ(infolevel(19, FIXA, 0), 0x1003);
  EXPECT_EQ(infolevel(14, FIXA, 0), 0) << "a note without details does not spread";
  // This field holds the note's details. With 0 the note gave 0x1003; with 1 it adds 0x2200 and
  // its neighbours become known.
  msg[m].data[2] = 1;
  EXPECT_EQ(infolevel(19, FIXA, 0), 0x3203);
  EXPECT_EQ(infolevel(14, FIXA, 0), 0x4001);
  EXPECT_EQ(infolevel(19, FIXA, 1), 0) << "fast reads no notes of the province itself";
  EXPECT_EQ(infolevel(14, FIXA, 1), 0x4001) << "but the ring is asked in full";
  putscout(19);
  com[FIXSCOUTA].paths[5] = 1;
  EXPECT_EQ(infolevel(19, FIXA, 0) & 0x400, 0x400) << "a death mage sees the corpses";
  EXPECT_EQ(infolevel(19, FIXA, 1) & 0x400, 0);
}

TEST_F(Knowledge, ThePassAnswersAsThePlainScans) {
  putscout(13);
  msg[newmsg(-1, FIXC, MSG_ALLYSCOUT, 3)].data[2] = 2;
  newmsg(-1, FIXB, MSG_SCOUT, 12);
  // The answers are gathered before the pass is switched on, or it would be compared with itself.
  // Provinces count from 1, hence the extra row.
  int32_t plain[FIXTUREPROVS + 1][3][2];
  const int32_t nations[] = {FIXA, FIXB, FIXC};
  for (int32_t l = 1; l <= FIXTUREPROVS; l++)
    for (int32_t k = 0; k < 3; k++)
      for (int32_t fast = 0; fast < 2; fast++) plain[l][k][fast] = infolevel(l, nations[k], fast);
  knowledgepass(1);
  for (int32_t l = 1; l <= FIXTUREPROVS; l++)
    for (int32_t k = 0; k < 3; k++)
      for (int32_t fast = 0; fast < 2; fast++)
        EXPECT_EQ(infolevel(l, nations[k], fast), plain[l][k][fast]) << l << " " << nations[k] << " " << fast;
  // The pass is switched off first, so viewinfo is compared with a full answer worked out afresh.
  knowledgepass(0);
  updinfolevels(FIXA, 0);
  for (int32_t l = 1; l <= FIXTUREPROVS; l++) EXPECT_EQ(land[l].viewinfo, plain[l][0][0]) << l;
}

TEST_F(Knowledge, TheNameOfAPassIsTheNameOfInfolevel) {
  putscout(13);
  msg[newmsg(-1, FIXC, MSG_ALLYSCOUT, 3)].data[2] = 2;
  newmsg(-1, FIXB, MSG_SCOUT, 12);
  land[19].scouted[FIXB] = 1;
  knowledgepass(1);
  for (int32_t winner : {-1, FIXB}) {
    gameinfo.winner = winner;
    for (int32_t k : {FIXA, FIXB, FIXC}) {
      // One list serves all provinces of a nation in turn and starts empty for the next nation.
      std::vector<int8_t> spreads;
      int32_t named = 0;
      for (int32_t l = 0; l <= FIXTUREPROVS; l++) {
        const bool plain = (infolevel(l, k, 1) & IL_NAME) != 0;
        EXPECT_EQ(knowsname(l, k, spreads), plain) << l << " " << k << " " << winner;
        named += plain;
      }
      // Keeps the comparison from passing on trivial answers: some province must be named, and not
      // all of them. Once the game is won every one but province 0 may be.
      EXPECT_GT(named, 0) << k;
      EXPECT_LT(named, winner < 0 ? FIXTUREPROVS : FIXTUREPROVS + 1) << k;
    }
  }
  knowledgepass(0);
}

TEST_F(Knowledge, TheHostRemembersNamesForGood) {
  // Province 14 is next to 9 and 19 is not, so only the first gets its flag.
  putscout(9);
  updknowby();
  EXPECT_EQ(land[14].scouted[FIXA], 1);
  EXPECT_EQ(land[19].scouted[FIXA], 0);
  putscout(-1);
  updknowby();
  EXPECT_EQ(land[14].scouted[FIXA], 1) << "once known, always known";
  // With the scout gone only the name remains, the same 0x4000 as for any province marked as
  // scouted.
  EXPECT_EQ(infolevel(14, FIXA, 1), 0x4000);
}

}  // namespace
