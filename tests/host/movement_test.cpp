// The movement phase on the test game: illegal moves go first, and who is
// stopped where two armies cross one border.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/random.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "host/movement.h"
#include "host/phases.h"
#include "host/provbattle.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgames.h"

namespace {

struct genstate {
  int32_t pos, shift, mix;
  bool operator==(const genstate &) const = default;
};
genstate now() { return {randpos, randshift, randmix}; }

// A seed whose two dice of a meeting of equal armies come out as asked:
// 0 a tie, 1 the first side's die higher, 2 the second's.
uint32_t seedfor(int32_t want, int32_t s) {
  for (uint32_t v = 1; v < 100000; v++) {
    seedrandom(v);
    if (s <= random(350) || s <= random(350)) continue;
    const int32_t dba = drn(s), dab = drn(s);
    if ((want == 0 && dab == dba) || (want == 1 && dab > dba) || (want == 2 && dab < dba)) return v;
  }
  return 0;
}

TEST(MoveClash, TheLoserOfTheRollStopsAndATieStopsTheFirstSide) {
  struct {
    const char *what;
    int32_t dice, stopped;
  } cases[] = {{"a tie", 0, 1}, {"the first side rolls higher", 1, 2}, {"the second side rolls higher", 2, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t v = seedfor(c.dice, 350);
    ASSERT_NE(v, 0u);
    seedrandom(v);
    EXPECT_EQ(borderclash(350, 350), c.stopped);
  }
  // A side too weak for its draw meets nobody, and the second draw is not made.
  seedrandom(77);
  random(350);
  const genstate one = now();
  seedrandom(77);
  EXPECT_EQ(borderclash(0, 1000), 0);
  EXPECT_TRUE(now() == one);
  EXPECT_EQ(borderclash(1000, 0), 0);
}

TEST(MovePhase, AnIllegalMoveIsRemovedBeforeAnyArmyMoves) {
  hostsetup();
  ASSERT_TRUE(maketestgame("economy"));
  const int32_t scout = FIXSCOUTA, scoutbody = com[scout].unr;
  com[scout].host_order = 1;
  com[scout]._a1 = FIXSEA;  // a land army cannot go into the sea
  const int32_t from = unit[scoutbody].lnr;
  host_move();
  EXPECT_EQ(com[scout].host_order, 0);
  EXPECT_EQ(com[scout]._a1, FIXSEA) << "the target is left as it was";
  EXPECT_EQ(unit[scoutbody].lnr, from);
  const std::string log = readlog();
  const size_t removed = log.find("is illegal and has been removed\n"), validated = log.find("  moves validated\n");
  EXPECT_NE(removed, std::string::npos);
  EXPECT_LT(removed, validated);
}

std::vector<int32_t> battlecalls;
int32_t endlessbattle(int32_t lnr, int32_t, uint16_t, int32_t) {
  battlecalls[static_cast<size_t>(lnr)]++;
  return 1;
}

// A province whose battles never remove a side is left after 250 of them.
TEST(MovePhase, BattlesInOneProvinceStopAtTheCap) {
  hostsetup();
  ASSERT_TRUE(maketestgame("economy"));
  battlecalls.assign(static_cast<size_t>(landcount + 1), 0);
  provincebattle = endlessbattle;
  fightbattles();
  provincebattle = host_battle;
  for (int32_t p = 1; p <= landcount; p++)
    EXPECT_EQ(battlecalls[static_cast<size_t>(p)], MAXBATTLESPERLAND * (land[p].fort > 0 ? 2 : 1)) << p;
  EXPECT_NE(readlog().find("  fightbattles: lnr 1 still fights after 250 battles, next province\n"), std::string::npos);
}

}  // namespace
