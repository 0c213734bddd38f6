// Computer players in the host and in child copies of it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/files.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/msgs.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "gamedata/monsters.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "host/aiphase.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace {

// Runs the computer players' phase, host_ai, on the fixture game and checks that playing in the
// host and playing in child processes come to the same result. multiai chooses between them: 0
// plays in the host, a larger number uses children, which hand their orders back through the file
// named by aiorderspath. The tests then read the log, look for those files and compare kingdoms,
// letters and random state. host_ai changes the game, so tests that compare several runs build the
// fixture again before each one.
class AiPhase : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
    kingdom[FIXB].controller = CTRL_AI;  // two computer players
  }
  std::string aifile(int32_t k) {
    char p[4096];
    aiorderspath(p, sizeof p, k);
    return p;
  }
  int32_t count(const std::string &text, const std::string &what) {
    int32_t n = 0;
    // The search resumes one character after the last hit, so overlapping matches count too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
  }
};

TEST_F(AiPhase, InTheHostWithoutChildren) {
  // The leftover file has to go even when no child will write a new one.
  spit(aifile(FIXC), "left by a crashed run");
  host_ai();
  EXPECT_FALSE(fileexists(aifile(FIXC).c_str()));
  EXPECT_EQ(count(readlog(), "spawned AI process"), 0);
}

TEST_F(AiPhase, InTheHostTheOrdersAreTakenWithoutAFile) {
  // No temporary folder to write to: the host's own computer players need none.
  mystrcpy(temppath, (testdir() + "/no/such/dir").c_str(), PATHSIZE);
  host_ai();
  const std::string log = readlog();
  EXPECT_EQ(count(log, "  created file "), 0);
  for (int32_t k : {FIXB, FIXC}) {
    // The space after the number keeps player 1 from also matching player 10.
    EXPECT_EQ(count(log, "get 2h data for player " + std::to_string(k) + " "), 1) << k;
    EXPECT_FALSE(fileexists(aifile(k).c_str())) << k;
  }
}

TEST_F(AiPhase, ChildrenHandTheirOrdersBack) {
  // Fewer children than computer players, as many, and more: each setting has to spawn exactly two
  // in total.
  for (int32_t n : {1, 2, 5}) {
    clearlog();
    multiai = n;
    // A stale file is deleted before its child starts, so it never counts as ready.
    spit(aifile(FIXC), "left by a crashed run");
    host_ai();
    std::string log = readlog();
    EXPECT_EQ(count(log, "spawned AI process for player "), 2) << n;
    EXPECT_EQ(count(log, "  created file "), 2) << n;
    // The files remain after host_ai, so from the second round on both kingdoms begin with a stale
    // one.
    for (int32_t k : {FIXB, FIXC}) EXPECT_TRUE(fileexists(aifile(k).c_str())) << k;
  }
}

TEST_F(AiPhase, TheSameOrdersWithOrWithoutChildren) {
  struct result {
    int32_t gold[2], type[2];
    bool operator==(const result &) const = default;
  };
  result first{};
  // The first 0 gives the reference; the second shows that playing in the host still agrees after
  // the rounds with children.
  for (int32_t n : {0, 1, 3, 0}) {
    makefixturegame();
    // Set again after each rebuild, as SetUp does, because the fixture by itself does not make B a
    // computer player.
    kingdom[FIXB].controller = CTRL_AI;
    for (int32_t k : {FIXB, FIXC}) {
      // Type 0 leaves the choice to host_ai, so the types compared below also depend on the random
      // numbers drawn.
      kingdom[k].aitype = 0;
      kingdom[k].ailevel = 3;
    }
    multiai = n;
    seedrandom(4242);
    // host_ai has to leave the random stream where it found it; otherwise later phases would draw
    // different numbers depending on multiai.
    int32_t pos = randpos, shift = randshift, mix = randmix;
    host_ai();
    EXPECT_EQ(randpos, pos) << n;
    EXPECT_EQ(randshift, shift) << n;
    EXPECT_EQ(randmix, mix) << n;
    result r{{kingdom[FIXB].gold, kingdom[FIXC].gold}, {kingdom[FIXB].aitype, kingdom[FIXC].aitype}};
    EXPECT_GE(r.type[0], 1) << n;
    // A type of 0 means no reference is stored yet, since a finished run has at least 1. The last
    // round is therefore compared and does not replace the reference.
    if (n == 0 && first.type[0] == 0) first = r;
    EXPECT_TRUE(r == first) << n;
  }
}

// C at peace, poor and keen on war: its turn declares one, with a letter.
void aiphasewarlike() {
  makefixturegame();
  kingdom[FIXB].controller = CTRL_AI;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) warmatrix[FIXC][k] = 0;
  kingdom[FIXC].aitype = 3;
  kingdom[FIXC].ailevel = 2;
  // Land records run from 1 to landcount, both included.
  for (int32_t l = 1; l <= landcount; l++)
    if (land[l].owner == FIXC) land[l].population = 0;
  mondata[FIXTROOPTYPE].gcost = 200;
}

TEST_F(AiPhase, WarLettersTravelWithTheOrders) {
  struct result {
    int8_t row[MAXKINGDOMS];
    int32_t highest;
    std::string letters;
    bool operator==(const result &o) const {
      return memcmp(row, o.row, sizeof row) == 0 && highest == o.highest && letters == o.letters;
    }
  };
  result first{};
  for (int32_t n : {0, 1, 3}) {
    aiphasewarlike();
    multiai = n;
    // Without this, the search for the war line could find one from an earlier round.
    clearlog();
    host_ai();
    result r{};
    memcpy(r.row, warmatrix[FIXC], sizeof r.row);
    r.highest = highestmsg;
    // Collected from both possible receivers, so the test does not depend on which of them C
    // declares war on.
    for (int32_t k : {FIXA, FIXB}) r.letters += msgtexts(k);
    EXPECT_NE(readlog().find("started war with"), std::string::npos) << n;
    EXPECT_NE(r.letters.find("A message from "), std::string::npos) << n << " " << r.letters;
    // highestmsg is the last index in use, not a count: with the fixture's messages at 0 to
    // FIXMSGS - 1, one new letter lands on FIXMSGS.
    EXPECT_EQ(r.highest, FIXMSGS) << "one letter beside the fixture's messages";
    if (n == 0) first = r;
    EXPECT_TRUE(r == first) << n;
  }
}

// The host puts back no letters after a kingdom's turn: the computer
// players' turns must leave every letter as it was, their own ones too.
TEST_F(AiPhase, TheComputerPlayersWriteNoLetters) {
  aiphasewarlike();
  multiai = 0;
  int32_t n = 0;
  for (int32_t k : {FIXA, FIXB, FIXC})
    for (int32_t s : {0, 3}) {
      // Each kingdom owns a block of LETTERSPERKDM records starting at k * LETTERSPERKDM. Filling
      // slots 0 and 3 leaves empty ones between them.
      pmessrec &m = pmess[k * LETTERSPERKDM + s];
      // A writes to B, while B and C write to A, so nobody writes to themselves.
      m.receiver = static_cast<int16_t>(k == FIXA ? FIXB : FIXA);
      m.gift = GIFT_NONE;
      m.amount = 0;
      snprintf(m.text, sizeof m.text, "letter %d", ++n);
    }
  static pmessrec before[MAXKINGDOMS * LETTERSPERKDM];
  memcpy(before, pmess, sizeof pmess);
  host_ai();
  // Makes sure C's turn really declared war; unchanged letters would prove little after a turn
  // that did nothing.
  EXPECT_NE(readlog().find("started war with"), std::string::npos);
  // Compares the whole table byte by byte, so a letter written into an empty slot shows up as
  // well.
  EXPECT_EQ(memcmp(before, pmess, sizeof pmess), 0);
}

TEST_F(AiPhase, NoComputerPlayerNothingToDo) {
  // Children are allowed here, so the missing spawn line can only come from there being no
  // computer players.
  multiai = 3;
  kingdom[FIXB].controller = CTRL_HUMAN;
  kingdom[FIXC].controller = CTRL_HUMAN;
  spit(aifile(FIXC), "old");
  host_ai();
  EXPECT_FALSE(fileexists(aifile(FIXC).c_str()));
  EXPECT_EQ(count(readlog(), "spawned"), 0);
}

TEST_F(AiPhase, AChildThatWritesNothingEndsTheWait) {
  multiai = 1;
  mystrcpy(temppath, (testdir() + "/no/such/dir").c_str(), PATHSIZE);
  // host_ai runs in the death test's own process, so its exit leaves the test run going. The
  // pattern is matched against what that process wrote to stderr.
  EXPECT_EXIT(host_ai(), testing::ExitedWithCode(1), "Failed to open .*/no/such/dir/ai_6.tmp");
}

}  // namespace
