// A hidden battle with no one to emit effects takes the steps in which no
// missile lands at once: every fixture battle gives the same winner and the
// same round checksums as when an effect hook makes it go step by step.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/driver.h"
#include "battleview/refresh.h"
#include "foundation/random.h"
#include "tests/support/battle/battlekinds.h"
#include "tests/support/battle/plainbattle.h"

namespace hiddenflights_test_file {

namespace {

struct outcome {
  int32_t winner;
  int32_t sums[BATTLECHECKSUMS];
  uint32_t crand;
};

int32_t emissions;
float countfx(int32_t, float, float, float) {
  emissions++;
  return 0.02f;
}

outcome fight(const char *kind, bool hooked) {
  EXPECT_EQ(kindbattle(kind, 30, 0), 1);
  bvwindow_hooks = {};
  if (hooked) bvwindow_hooks.visfx = countfx;
  csrand(9);
  outcome o;
  o.winner = fightbattle(77, 0, 0);
  memcpy(o.sums, checksums, sizeof o.sums);
  o.crand = crandpeek();
  bvwindow_hooks = {};
  return o;
}

}  // namespace

TEST(HiddenFlights, FixtureBattlesFightAlikeWithAndWithoutAnEffectHook) {
  int32_t kinds = 0;
  for (int32_t k = 0; battlekinds[k]; k++, kinds++) {
    SCOPED_TRACE(battlekinds[k]);
    const outcome quiet = fight(battlekinds[k], false);
    const outcome stepped = fight(battlekinds[k], true);
    EXPECT_EQ(quiet.winner, stepped.winner);
    EXPECT_EQ(memcmp(quiet.sums, stepped.sums, sizeof quiet.sums), 0);
    EXPECT_EQ(quiet.crand, stepped.crand);
    EXPECT_NE(quiet.sums[1], 0);
  }
  EXPECT_GE(kinds, 5);
  EXPECT_GT(emissions, 0) << "some flight emitted effects, so it went step by step";
}

}  // namespace hiddenflights_test_file
