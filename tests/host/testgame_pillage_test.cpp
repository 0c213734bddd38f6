// Hosted turns of the test game "pillage", of the shipped types only, with
// the tables checked after every phase: the pillage and relinquish reports
// reach the turn files, lone units in foreign land die, and the master file
// carries the hall of fame and the score figures the phase made.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/files_turn.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "host/halloffame.h"
#include "host/hostturn.h"
#include "host/phases.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgame_pillage.h"
#include "tests/support/game/testgames.h"

namespace testgame_pillage_test_file {

namespace {

const char *const PGAME = "pillage";

// A clock that stands still. Both random generators are seeded after it is installed, so every
// hosting starts from the same numbers.
uint32_t pillageclock() { return 515151; }

// What the phase watcher saw during one hosting, kept apart from the game tables because the test
// later clears those and reloads them from files. The -1 values mean that the phase has not been
// seen yet.
struct pillagewatch {
  int32_t pop = -1, popafter = -1, owner6 = -1, lives[3] = {};
  int16_t hof[HOFLEN] = {};
  uint16_t scores[MAXKINGDOMS][NSCORES] = {};
  bool sorted = true, godin = false;
};
pillagewatch pw;

// Called before and after each phase with the phase's index. It goes by the phase's name, so
// reordering the phases does no harm but renaming one leaves its fields at their starting values.
void pillagephases(int32_t i, bool after) {
  const std::string name = hostphases[i].name;
  // The choice picks the field to be assigned: the population before the phase goes to pop, the
  // one after it to popafter.
  if (name == "host_pillage") (after ? pw.popafter : pw.pop) = land[PILLAGEPROV].population;
  if (name == "host_relinquish" && after) pw.owner6 = land[RELQPROV].owner;
  // The lone units are placed just before the phase that judges them, so no earlier phase can move
  // or kill them.
  if (name == "host_offloners" && !after) placeloners();
  if (name == "host_offloners" && after) {
    // This order gives the meaning of lives: 0 is C's unit in A's land, 1 the one in independent
    // land, 2 the one in the ally's land.
    const int32_t units[] = {LONEENEMY, LONEINDEP, LONEALLY};
    for (int32_t j = 0; j < 3; j++) pw.lives[j] = unit[units[j]].hp > 0;
  }
  if (name == "host_scorelist" && after) {
    memcpy(pw.hof, scorelist, sizeof pw.hof);
    for (int32_t k = 0; k < MAXKINGDOMS; k++) memcpy(pw.scores[k], kingdom[k].scores, sizeof pw.scores[k]);
    for (int32_t e = 0; e < HOFLEN; e++) {
      // Scores may only fall or stay equal down the list. The first entry has no predecessor and
      // is skipped.
      if (e && hofscore(scorelist[e - 1]) < hofscore(scorelist[e])) pw.sorted = false;
      // Entries are commander numbers, and negative ones are empty and must not be used as an
      // index. The pretender bit sits on the commander's body, hence the step through its unit.
      if (scorelist[e] >= 0 && (unit[com[scorelist[e]].unr].ben2 & BEN2_PRETENDER)) pw.godin = true;
    }
  }
}

class TestGamePillage : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    ASSERT_TRUE(maketestgame(PGAME));
    writetestgame(PGAME);
    hostphasewatch = pillagephases;
  }
  // The watcher and the clock are globals, so a later test in the same program would inherit them
  // if they were not put back.
  void TearDown() override {
    hostphasewatch = nullptr;
    randomclock = savedclock;
  }
  void host(int32_t turn) {
    // Starts from a blank record, so a phase that did not run cannot pass on last month's figures.
    pw = pillagewatch{};
    randomclock = pillageclock;
    seedrandomtime();
    csrandtime();
    ASSERT_EQ(hostturn(PGAME, turn), 0);
    EXPECT_EQ(playedturn[FIXA], 1);
    EXPECT_EQ(playedturn[FIXB], 1);
  }
  // Taken when the fixture object is built, before host puts in the fixed clock. Calling SetUp
  // again does not change it.
  uint32_t (*savedclock)() = randomclock;
};

// Each month is hosted, then checked from the files it wrote, and finally both players' orders are
// saved so that the next hosting finds them as having played.
TEST_F(TestGamePillage, TwoHostingsPillageHandOverAndRecordTheFamous) {
  for (int32_t turn = FIXTURETURN; turn < FIXTURETURN + 2; turn++) {
    SCOPED_TRACE("hosting turn " + std::to_string(turn));
    host(turn);
    EXPECT_LT(pw.popafter, pw.pop) << "the army pillages every month";
    EXPECT_EQ(pw.owner6, FIXB);
    EXPECT_TRUE(pw.sorted);
    EXPECT_FALSE(pw.godin);
    EXPECT_GE(pw.hof[0], 0);
    // The fates of the lone units are checked for the first month only.
    if (turn == FIXTURETURN) {
      EXPECT_FALSE(pw.lives[0]) << "C's soldier alone in A's land";
      EXPECT_FALSE(pw.lives[1]) << "A's soldier alone in independent land";
      EXPECT_TRUE(pw.lives[2]) << "A's soldier alone in B's land";
    }

    int32_t got = -1, key = 0;
    FILE *f = readfileheader(PGAME, 0, -1, 1, -1, &got, nullptr, nullptr, nullptr, 1, nullptr, &key);
    ASSERT_TRUE(f);
    // The tables are emptied before the file is read, so the comparisons below test what the file
    // holds and not what hosting left in memory.
    cleargame(1);
    ASSERT_TRUE(getfatherland(f)) << gamefileerror;
    fclose(f);
    EXPECT_EQ(0, memcmp(scorelist, pw.hof, sizeof pw.hof)) << "the hall of fame in the master file";
    for (int32_t k = FIXA; k <= FIXC; k++)
      EXPECT_EQ(0, memcmp(kingdom[k].scores, pw.scores[k], sizeof pw.scores[k])) << "the figures of " << k;
    // This must come before the turn files are read, because the loop below clears the kingdoms
    // again.
    EXPECT_GE(kingdom[FIXB].scores[0], 4) << "B holds the province handed over";

    for (int32_t k : {FIXA, FIXB}) {
      char pass[100] = "";
      f = readfileheader(PGAME, FIXTUREGAMENBR, turn + 1, 1, k, &got, pass, nullptr, nullptr, 1, nullptr, &key);
      ASSERT_TRUE(f) << k;
      cleargame(1);
      ASSERT_TRUE(getturndata(k, f)) << gamefileerror;
      fclose(f);
      const std::string t = msgtexts(k);
      if (k == FIXB) {
        EXPECT_NE(t.find(std::string(com[PILLAGER].name) + " has pillaged in "), std::string::npos) << t;
        // Both sides are truth values, so the report must be there in the first month and must be
        // missing in the second, when the province has already changed hands.
        EXPECT_EQ(t.find("has been relinquished to you.") != std::string::npos, turn == FIXTURETURN) << t;
      } else if (turn == FIXTURETURN) {
        EXPECT_NE(t.find("You have successfully relinquished"), std::string::npos) << t;
      }
      // The password and key from the turn file's header go into the orders for the coming turn.
      // This has to happen while this nation's data is loaded, since the next pass clears it.
      mystrcpy(natpassword[k], pass, PASSWORDLEN);
      save2h(k, PGAME, turn + 1, FIXTUREGAMENBR, 0, key);
    }
  }
  const std::string log = readlog();
  for (const char *line : {"host: pillage", " is pillaging in ", "Reliquish successful, 5 -> 6",
                           "is alone in enemy territory", "host: heroes", "host: scorelist", "host: becomehero"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

// The same game is made and hosted twice from its starting files, and the two results are compared
// byte for byte.
TEST_F(TestGamePillage, SameFilesAndClockGiveTheSameNewFiles) {
  std::map<std::string, std::string> hosted[2];
  for (auto &files : hosted) {
    // Run again in both rounds, on top of the framework's own call, so that each hosting begins
    // with freshly written files.
    SetUp();
    host(FIXTURETURN);
    files = gamedirfiles(PGAME);
  }
  // The sizes are compared first: the lookup by name below would add an empty entry for a missing
  // file, and a surplus file in the second set would go unnoticed.
  ASSERT_EQ(hosted[0].size(), hosted[1].size());
  for (const auto &[name, bytes] : hosted[0]) EXPECT_TRUE(bytes == hosted[1][name]) << name << " differs";
}

}  // namespace

}  // namespace testgame_pillage_test_file
