// A battle of mages: scripted and freely chosen spells, fought twice from
// one seed and replayed from its record against its checksums.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "battle/battlestate.h"
#include "battle/driver.h"
#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/files_replay.h"
#include "game/runpaths.h"
#include "tests/game/unitfixture.h"
#include "tests/support/battle/fixturebattles.h"
#include "tests/support/battle/plainbattle.h"

namespace wizardbattle_test_file {

// Counts the places where what starts in the log. The search resumes one character after each hit,
// so overlapping matches count too.
int32_t castcount(const std::string &log, const char *what) {
  int32_t n = 0;
  for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) n++;
  return n;
}

TEST(CastBattle, MagesFightAlikeTwiceAndReplayEqual) {
  mystrcpy(temppath, ".", sizeof temppath);
  dbglevel = 1;
  const uint32_t seed = 1234;
  int32_t sums[2][BATTLECHECKSUMS], winners[2], casts[2];
  std::string logs[2];
  for (int32_t i = 0; i < 2; i++) {
    // A battle changes the records it is fought with, so each round needs the fixture built anew
    // to start equal.
    findbattlefixture("mages")->build(20, 0);
    dbgreset();
    winners[i] = fightbattle(seed, 0, 0);
    memcpy(sums[i], checksums, sizeof checksums);
    logs[i] = readlog();
    // Each finished cast leaves this line in the log, which makes the log the source of the count.
    casts[i] = castcount(logs[i], "  castspell done\n");
  }
  EXPECT_EQ(winners[0], winners[1]);
  EXPECT_EQ(casts[0], casts[1]);
  EXPECT_GE(casts[0], 10);
  EXPECT_EQ(memcmp(sums[0], sums[1], sizeof sums[0]), 0);
  EXPECT_NE(sums[0][0], 0);
  // Scripted casts, the computer's own choices and the communion all happen.
  for (const char *spell : {"(Flame Bolt)", "(Rain)", "(Raise Dead)", "(Communion Master)", "(Communion Slave)",
                            "(Fireball)", "(Summon Imp)"})
    EXPECT_NE(logs[0].find(spell), std::string::npos) << spell;
  EXPECT_NE(logs[0].find("Drain communion"), std::string::npos);

  findbattlefixture("mages")->build(20, 0);
  char path[PATHSIZE + 32];
  int32_t w = fightrecorded(seed, path, sizeof path);
  // An empty path means there is no record to replay, so the test stops here.
  ASSERT_TRUE(path[0]);
  EXPECT_EQ(w, winners[0]);
  // A slot of zero counts as not stored. The count is taken before the replay and is the number of
  // rounds that must compare equal.
  int32_t stored = 0;
  for (int32_t s : checksums) stored += s != 0;
  dbgreset();
  EXPECT_EQ(replayrecord(path), w);
  EXPECT_EQ(roundsequal, stored);
  EXPECT_EQ(roundsdiffer, 0);
  const std::string replaylog = readlog();
  EXPECT_NE(replaylog.find("This battle looks just like I have foreseen (round 0)\n"), std::string::npos);
  // Round 0 has its own wording, checked above, so the loop starts at 1: with 4 stored slots it
  // looks for rounds 1, 2 and 3.
  for (int32_t t = 1; t < stored; t++) {
    char line[80];
    snprintf(line, sizeof line, "Battle running along just as I have foreseen (round %d)\n", t);
    EXPECT_NE(replaylog.find(line), std::string::npos) << t;
  }
  remove(path);
}

}  // namespace wizardbattle_test_file
