// The beast and flier battles: fought twice alike, and their replays
// foreseen slot by slot.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "battle/battlestate.h"
#include "battle/driver.h"
#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/files_replay.h"
#include "game/records_unit.h"
#include "game/runpaths.h"
#include "tests/game/unitfixture.h"
#include "tests/support/battle/plainbattle.h"

namespace fixtures_test_file {

namespace {

struct fixturerow {
  const char *name;
  uint32_t seed;
  // What shows the fixture's own rules at work, from the log of the battle.
  bool (*sign)(const std::string &log);
};

const fixturerow fixturerows[] = {
    {"beasts", 5,
     [](const std::string &) {
       int32_t shifted = 0;
       for (int32_t u = 0; u <= highestunit; u++) shifted += unit[u].mnr == PB_SECONDSHAPE;
       return shifted > 0;
     }},
    // Routed fliers leave the field at once, wherever they stand.
    {"fliers", 5, [](const std::string &log) { return log.find("broken unit") != std::string::npos; }},
};

}  // namespace

TEST(BattleFixtures, BeastsAndFliersFightAlikeTwiceAndReplayEqual) {
  mystrcpy(temppath, ".", sizeof temppath);
  dbglevel = 1;
  for (const fixturerow &r : fixturerows) {
    SCOPED_TRACE(r.name);
    int32_t sums[2][BATTLECHECKSUMS], winners[2];
    for (int32_t i = 0; i < 2; i++) {
      ASSERT_EQ(fixturebattle(r.name, 60, 0), 1);
      readlog();
      winners[i] = fightbattle(r.seed, 0, 0);
      memcpy(sums[i], checksums, sizeof checksums);
      if (i == 0) {
        EXPECT_TRUE(r.sign(readlog()));
      }
    }
    EXPECT_EQ(winners[0], winners[1]);
    EXPECT_EQ(memcmp(sums[0], sums[1], sizeof sums[0]), 0);
    EXPECT_NE(sums[0][0], 0);

    fixturebattle(r.name, 60, 0);
    char path[PATHSIZE + 32];
    int32_t w = fightrecorded(r.seed, path, sizeof path);
    ASSERT_TRUE(path[0]);
    EXPECT_EQ(w, winners[0]);
    int32_t stored = 0;
    for (int32_t s : checksums) stored += s != 0;
    EXPECT_EQ(replayrecord(path), w);
    EXPECT_EQ(roundsequal, stored);
    EXPECT_EQ(roundsdiffer, 0);
    remove(path);
  }
  EXPECT_EQ(fixturebattle("dragons", 10, 0), 0);
}

}  // namespace fixtures_test_file
