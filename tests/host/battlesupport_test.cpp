// Immortals brought back, battle seeds, and the unit counts of a battle.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "foundation/binio.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/files_turn.h"
#include "game/landunits.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "host/battlesupport.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace {

// Checks three services of the host around battles on a small game rebuilt before every test: the
// return of units parked under special province numbers, the ring of recent battle seeds, and the
// unit counts stored with a replay. The counts live in the global battlecounts, which the tests
// fill, write to a file, wipe and read back, so that a match can only come from the file. Where
// different outcomes look alike in the tables, the log tells which path was taken.
class BattleSupport : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
    highestmon = FIXMONSTERTYPE;
  }
  void underorvane(int32_t lnr, int32_t k) {
    land[lnr].orvowner = static_cast<int16_t>(k);
    land[lnr].orvane = 3;
  }
};

TEST_F(BattleSupport, ImmortalsAndMagesComeBackToTheirCapital) {
  underorvane(FIXCAPA, FIXA);
  setunitlnr(2, LNR_DEADIMMORTAL);
  setunitlnr(3, LNR_RETURNINGMAGE);
  returnimmortals();
  EXPECT_EQ(unit[2].lnr, FIXCAPA);
  EXPECT_EQ(unit[3].lnr, FIXCAPA);

  underorvane(FIXCAPA, FIXC);  // a foreign orvane over the capital
  // The first call moved both units to the capital, so they have to be sent away again for this
  // case.
  setunitlnr(2, LNR_DEADIMMORTAL);
  setunitlnr(3, LNR_RETURNINGMAGE);
  returnimmortals();
  EXPECT_EQ(unit[2].hp, 0) << "the immortal stays dead";
  EXPECT_EQ(unit[2].lnr, -1);
  EXPECT_EQ(unit[3].lnr, FIXCAPA) << "a mage minds no orvane";

  land[FIXCAPA].fortowner = FIXC;  // the capital's fort is lost
  setunitlnr(4, LNR_RETURNINGMAGE);
  returnimmortals();
  EXPECT_EQ(unit[4].hp, 0);
  std::string log = readlog();
  EXPECT_NE(log.find("Killed Immortal stayed dead"), std::string::npos);
  EXPECT_NE(log.find("Returned mage has been repositioned in 1"), std::string::npos);
  EXPECT_NE(log.find("Returned mage died"), std::string::npos);
}

TEST_F(BattleSupport, SeedRingHoldsTheLastFortySeeds) {
  // Seeds 1001 to 1041 are one more than the ring holds, so the last pushes out 1001 while 1002
  // just stays.
  for (uint32_t s = 1; s <= 41; s++) noteseed(1000 + s);
  EXPECT_EQ(seedused(1001), 0);
  EXPECT_EQ(seedused(1002), 1);
  EXPECT_EQ(seedused(1041), 1);
  EXPECT_EQ(seedused(7), 0);
}

TEST_F(BattleSupport, CountsTravelInTheReplayBlock) {
  // The second argument is the side in the battle, which indexes the counts and is independent of
  // the nation's number.
  countbattleunits(FIXA, 0);
  countbattleunits(FIXC, 3);
  EXPECT_EQ(battlecounts.units[0][FIXTROOPTYPE], 5);
  EXPECT_EQ(battlecounts.coms[0][FIXLEADERTYPE], 2);
  EXPECT_EQ(battlecounts.coms[0][FIXGODTYPE], 1);
  EXPECT_EQ(battlecounts.units[3][FIXTROOPTYPE], 5);
  const battlecountrec written = battlecounts;
  FILE *f = tmpfile();
  fputs("\x42\x42\x43\x16 noise", f);  // a false start: B B C 22 does not match
  putbattlecounts(f);
  rewind(f);
  memset(&battlecounts, 0, sizeof battlecounts);
  EXPECT_TRUE(getbattlecountfromvcr(f));
  EXPECT_EQ(memcmp(&battlecounts, &written, sizeof written), 0);
  fclose(f);

  // The later of two records for one side and type holds.
  f = tmpfile();
  fwrite("BCD\x16", 1, 4, f);
  // The third value of a record is the unit count; 4 and then 9 must give 9, not the sum 13.
  for (int32_t units : {4, 9}) {
    putvint(1, f);
    putvint(FIXTROOPTYPE, f);
    putvint(units, f);
    putvint(0, f);
  }
  // All four values of the skipped record must still be consumed, or the end mark after it would
  // be misread.
  putvint(7, f);  // a side that does not exist is skipped
  putvint(FIXTROOPTYPE, f);
  putvint(1, f);
  putvint(1, f);
  // A -1 where a side would stand ends the list, and the check value follows it.
  putvint(-1, f);
  putint(BATTLECOUNTCHECK, f);
  rewind(f);
  EXPECT_TRUE(getbattlecountfromvcr(f));
  EXPECT_EQ(battlecounts.units[1][FIXTROOPTYPE], 9);
  fclose(f);

  // A damaged block is refused and leaves no counts; no block leaves none either.
  f = tmpfile();
  fwrite("BCD\x16", 1, 4, f);
  putvint(0, f);
  putvint(FIXTROOPTYPE, f);
  putvint(3, f);
  putvint(0, f);
  putvint(-1, f);
  // Only this closing value is wrong, so the 3 units already read must be dropped again.
  putint(554, f);
  rewind(f);
  EXPECT_FALSE(getbattlecountfromvcr(f));
  EXPECT_EQ(battlecounts.units[0][FIXTROOPTYPE], 0);
  fclose(f);
  f = tmpfile();
  fputs("no counts here", f);
  rewind(f);
  // True covers a file without a block too; false is kept for a damaged one.
  EXPECT_TRUE(getbattlecountfromvcr(f));
  fclose(f);
}

TEST_F(BattleSupport, CountsAreFoundInTheTurnFileBySeed) {
  for (uint32_t seed : {111u, 222u}) {
    // Counting side 0 again for the second seed must replace the old figures: 5 troops are
    // expected below, not 10.
    countbattleunits(FIXA, 0);
    countbattleunits(FIXC, 2);
    // The seed doubles as a troop count, so reading back 222 proves that the second battle's block
    // was picked.
    battlecounts.units[2][FIXTROOPTYPE] = static_cast<int32_t>(seed);
    FILE *f = crvcr(FIXA, FIXBESIEGED, FIXA, FIXC, 0, static_cast<int32_t>(seed), 0, 0, -1);
    ASSERT_TRUE(f);
    clearbattlesums();
    checksums[0] = 5;
    putchecksums(f);
    putbattlecounts(f);
    ASSERT_EQ(closegamefile(f), 1);
  }
  writefixturegame("counted");
  memset(&battlecounts, 0, sizeof battlecounts);
  int32_t def = -1, att = -1;
  EXPECT_EQ(getbattlecount(FIXA, "counted", 222, &def, &att), 1);
  EXPECT_EQ(def, FIXA);
  EXPECT_EQ(att, FIXC);
  EXPECT_EQ(battlecounts.units[2][FIXTROOPTYPE], 222);
  EXPECT_EQ(battlecounts.units[0][FIXTROOPTYPE], 5);
  // A seed that is not found also clears the counts loaded for 222.
  EXPECT_EQ(getbattlecount(FIXA, "counted", 333, &def, &att), 0);
  EXPECT_EQ(battlecounts.units[0][FIXTROOPTYPE], 0);
  EXPECT_NE(readlog().find("getbattlecount 5 333 failed"), std::string::npos);
  // A turn file that is gone during the turn: no counts, the game goes on.
  battlecounts.units[0][FIXTROOPTYPE] = 9;
  EXPECT_EQ(getbattlecount(FIXB, "nosuchgame", 222, &def, &att), 0);
  EXPECT_EQ(battlecounts.units[0][FIXTROOPTYPE], 0);
  EXPECT_NE(readlog().find("gbc: failed to open trn file"), std::string::npos);
}

}  // namespace
