// A hosting of the test game "mages": the mages leading the border armies
// cast in the battle, by script and by their own choice, and the log shows it.
#include <gtest/gtest.h>

#include <string>

#include "foundation/random.h"
#include "host/hostturn.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"
#include "tests/support/game/testgames.h"

namespace {

uint32_t castturnclock() { return 913000; }

TEST(CastTurn, MagesCastInTheBorderBattle) {
  uint32_t (*saved)() = randomclock;
  hostsetup();
  ASSERT_TRUE(maketestgame("mages"));
  writetestgame("mages");
  randomclock = castturnclock;
  seedrandomtime();
  csrandtime();
  ASSERT_EQ(hostturn("mages", FIXTURETURN), 0);
  randomclock = saved;
  const std::string log = readlog();
  EXPECT_NE(log.find("cast spell (favspell Flame Bolt)"), std::string::npos) << "the scripted bolt";
  EXPECT_NE(log.find("cast spell (favspell none)"), std::string::npos) << "a choice of his own";
  EXPECT_NE(log.find("  castspell done\n"), std::string::npos);
}

}  // namespace
