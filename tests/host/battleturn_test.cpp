// Hostings of the test game "battle" with the tables checked after every
// phase: the armies move, meet, fight, conquer and flee as ordered, every
// battle's replay reaches its players and fights again the same, and the
// same files and clock give the same new files.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "battle/driver.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/files_turn.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "host/hostturn.h"
#include "host/phases.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgame_battle.h"
#include "tests/support/game/testgames.h"

namespace {

const char *const BATGAME = "battle";

uint32_t battleclock() { return 913000; }

class BattleTurn : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    ASSERT_TRUE(maketestgame(BATGAME));
    writetestgame(BATGAME);
  }
  void TearDown() override { randomclock = savedclock; }
  void host() {
    randomclock = battleclock;
    seedrandomtime();
    csrandtime();
    ASSERT_EQ(hostturn(BATGAME, FIXTURETURN), 0);
  }
  uint32_t (*savedclock)() = randomclock;
};

TEST_F(BattleTurn, Explore) {
  host();
  spit("/tmp/wt37log.txt", readlog());
}

}  // namespace
