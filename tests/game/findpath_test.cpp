// The province pathfinder over small graphs and over a map of full size.
#include <gtest/gtest.h>
#include <chrono>
#include <vector>
#include "foundation/random.h"
#include "game/findpath.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/rules_move.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace {

enum { ME = 5, FOE = 9 };
const int32_t WALK2 = MV_LAND | 2;  // 50 a step over friendly plains

class Findpath : public testing::Test {
 protected:
  void SetUp() override { world(12); }
  // Can be called again within a test to start over with another number of provinces. Everything
  // belongs to ME, and each kingdom leads its own team, so FOE's land counts as hostile once a
  // test hands it over.
  static void world(int32_t lands) {
    emptygame(lands);
    for (int32_t k : {ME, FOE}) {
      kingdom[k].controller = CTRL_HUMAN;
      kingdom[k].teamleader = (int16_t)k;
    }
    for (int32_t p = 1; p <= lands; p++) land[p].owner = ME;
  }
  // A chain of provinces first..last, each linked to the next.
  static void chain(std::initializer_list<int32_t> ps) {
    // Pointing into the list is fine here, because its elements live until the call returns.
    const int32_t *prev = nullptr;
    for (const int32_t &p : ps) {
      if (prev) link(*prev, p);
      prev = &p;
    }
  }
  static int32_t go(int32_t from, int32_t to, int32_t flags, int32_t *ok, int32_t *dist = nullptr) {
    return findpath(ME, from, to, flags, ok, dist);
  }
};

// Each row must be refused before the search starts. ok and dist begin at 7, which shows that a
// refusal writes both instead of leaving them alone.
TEST_F(Findpath, NoSearchForTheImpossible) {
  chain({1, 2, 3});
  setterrain(4, TER_SEA);
  link(3, 4);
  int32_t ok = 7, dist = 7;
  struct row {
    const char *what;
    int32_t from, to, flags;
  } rows[] = {
      {"target is the source", 2, 2, WALK2},
      {"target 0", 2, 0, WALK2},
      {"target off the map", 2, 13, WALK2},
      {"source off the map", 0, 2, WALK2},
      {"sea target without sea move", 1, 4, WALK2},
      {"land target without land move", 4, 1, MV_SEA | 2},
      {"no move points", 1, 3, MV_LAND},
  };
  for (const row &r : rows) {
    // aidist is the shared table a search refills, so a mark that survives the call proves that
    // none ran.
    aidist[5] = 1234;
    EXPECT_EQ(go(r.from, r.to, r.flags, &ok, &dist), 0) << r.what;
    EXPECT_EQ(ok, 0) << r.what;
    EXPECT_EQ(dist, STEP_NOTALLOWED) << r.what;
    EXPECT_EQ(aidist[5], 1234) << r.what << ": no search was made";
  }
}

// The result is the next province, dist is what remains from there, and aidist holds distances to
// the target. From 1 to 4 the way costs 150, of which 100 remain after the step to 2. A month
// holds 100, so ok is 0 although a step is returned.
TEST_F(Findpath, TheWholeWayMustFitTheMonth) {
  chain({1, 2, 3, 4});
  int32_t ok = 0, dist = 0;
  EXPECT_EQ(go(1, 3, WALK2, &ok, &dist), 2);
  EXPECT_EQ(ok, 1) << "two steps of 50";
  EXPECT_EQ(dist, 50);
  EXPECT_EQ(go(1, 4, WALK2, &ok, &dist), 2);
  EXPECT_EQ(ok, 0) << "150: the first step is still given";
  EXPECT_EQ(dist, 100);
  EXPECT_EQ(aidist[1], 150);
  EXPECT_EQ(aidist[4], 0);
}

// Province 3 is hostile. From 1 it is two steps off and refused, from 2 it is next door and
// allowed; flying or teleporting lifts the limit.
TEST_F(Findpath, HostileTargetsOnlyNextDoorUnlessFlyingOrTeleporting) {
  chain({1, 2, 3});
  land[3].owner = FOE;
  int32_t ok = 1;
  EXPECT_EQ(go(1, 3, WALK2, &ok), 0);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(go(2, 3, WALK2, &ok), 3);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(aidist[2], 50) << "the step is priced by the province left";
  EXPECT_EQ(go(1, 3, WALK2 | MV_FLY, &ok), 2);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(go(1, 3, WALK2 | MV_TELEPORT, &ok), 2);
  EXPECT_EQ(ok, 1);
}

// Leaving hostile province 2 costs 100 instead of 50, so the way from 1 costs 50 + 100 = 150 and
// misses the month. A flier still makes it.
TEST_F(Findpath, HostileLandOnTheWaySlowsWalkersOnly) {
  chain({1, 2, 3});
  land[2].owner = FOE;
  int32_t ok = 1;
  EXPECT_EQ(go(1, 3, WALK2, &ok), 2);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(aidist[2], 100);
  EXPECT_EQ(aidist[1], 150);
  EXPECT_EQ(go(1, 3, WALK2 | MV_FLY, &ok), 2);
  EXPECT_EQ(ok, 1);
}

// With 4 move points a plains step costs 25 and leaving the forest costs 50. Through 2 that is 25
// + 25 = 50, through 3 it is 25 + 50 = 75. The link from 1 to 3 is made first on purpose: it puts
// 3 ahead in the neighbour list, which decides the tie once the forest is gone.
TEST_F(Findpath, CheapestWayAndTiesToTheFirstNeighbour) {
  // 1 has two ways to 4: through 2 (plains) and through 3 (forest, rough).
  link(1, 3);
  link(1, 2);
  link(3, 4);
  link(2, 4);
  setterrain(3, TER_FOREST);
  int32_t ok = 0, dist = 0;
  EXPECT_EQ(go(1, 4, MV_LAND | 4, &ok, &dist), 2);
  EXPECT_EQ(dist, 25);
  EXPECT_EQ(aidist[3], 50);
  setterrain(3, 0);
  EXPECT_EQ(go(1, 4, MV_LAND | 4, &ok, &dist), 3) << "equal ways: first in the list";
}

TEST_F(Findpath, CostsAreTakenFromTheSideNearerTheTarget) {
  // The rough province is paid when it is the one the mover leaves.
  chain({1, 2, 3});
  setterrain(1, TER_SWAMP);
  int32_t ok = 0;
  go(1, 3, MV_LAND | 4, &ok);
  // Leaving plain province 2 costs 25; leaving the swamp in 1 adds 100, which makes 125.
  EXPECT_EQ(aidist[2], 25);
  EXPECT_EQ(aidist[1], 125) << "osmc(2 -> 1) pays for the swamp";
}

TEST_F(Findpath, FarSourcesGiveNoStep) {
  // 33 steps of 50: 1650 from the target.
  world(40);
  for (int32_t p = 1; p < 34; p++) link(p, p + 1);
  int32_t ok = 1, dist = 0;
  // The distance is still recorded in aidist, but at 33 x 50 = 1650 no step is given. From 3 it is
  // 31 x 50 = 1550, which gives a step with ok 0.
  EXPECT_EQ(go(1, 34, WALK2, &ok, &dist), 0);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(dist, STEP_NOTALLOWED);
  EXPECT_EQ(aidist[1], 1650);
  EXPECT_EQ(go(3, 34, WALK2, &ok, &dist), 4) << "1550 still gives a step";
  EXPECT_EQ(ok, 0);
  // Past the limit of 2000 nothing is expanded.
  world(50);
  for (int32_t p = 1; p < 45; p++) link(p, p + 1);
  go(44, 45, WALK2, &ok);
  // Province 6 is 39 steps from 45, so 1950, and its neighbour 5 still gets 2000. Province 4 could
  // only be reached by expanding 5, so it stays unset.
  EXPECT_EQ(aidist[6], 1950);
  EXPECT_EQ(aidist[5], 2000);
  EXPECT_EQ(aidist[4], STEP_NOTALLOWED) << "a province at the limit is not expanded";
}

// Two chains without a link between them; the results are the same as for a refused call.
TEST_F(Findpath, UnreachableTarget) {
  chain({1, 2});
  chain({3, 4});
  int32_t ok = 1, dist = 0;
  EXPECT_EQ(go(1, 4, WALK2, &ok, &dist), 0);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(dist, STEP_NOTALLOWED);
}

TEST_F(Findpath, PassableStep) {
  chain({1, 2});
  setterrain(3, TER_SEA);
  link(2, 3);
  EXPECT_EQ(passablestep(1, 2, WALK2), 1);
  EXPECT_EQ(passablestep(2, 3, WALK2), 0) << "sea without sea move";
  EXPECT_EQ(passablestep(2, 3, WALK2 | MV_SEA), 1);
  EXPECT_EQ(passablestep(0, 2, WALK2), 1) << "from nowhere";
  EXPECT_EQ(passablestep(1, 0, WALK2), 0);
  EXPECT_EQ(passablestep(1, 2, MV_LAND), 0) << "no move points";
  EXPECT_EQ(aistepcost(ME, 1, 2, WALK2), 50);
}

// The fatal exit ends the process, so the check runs in a child that must leave with code 1 and
// print the message.
TEST_F(Findpath, BadProvinceIsFatal) {
  EXPECT_EXIT(ai_setdist(ME, -1, WALK2, 0, 2000), testing::ExitedWithCode(1), "ai_setdist: bad lnr");
}

// Distances by plain repeated relaxation, for comparison.
std::vector<int32_t> reference(int32_t to, int32_t flags) {
  // Indexed by province number, so entry 0 is unused.
  std::vector<int32_t> d(landcount + 1, STEP_NOTALLOWED);
  d[to] = 0;
  // Passes repeat until one changes nothing. Distances only ever fall, so this ends.
  for (bool changed = true; changed;) {
    changed = false;
    for (int32_t p = 1; p <= landcount; p++) {
      // The same cutoff as the real search; without it the two would differ beyond the limit.
      if (d[p] >= FINDPATHLIMIT) continue;
      for (int32_t i = 0; i < MAXNBR && landgeo[p].nbr[i] > 0; i++) {
        int32_t n = landgeo[p].nbr[i];
        // The walk runs outwards from the target, so n is the province the mover leaves and p the
        // one it enters.
        int32_t v = d[p] + osmc(ME, p, n, flags);
        if (v < d[n]) d[n] = v, changed = true;
      }
    }
  }
  return d;
}

TEST_F(Findpath, FullMapMatchesPlainRelaxationAndStaysFast) {
  // 1504 provinces on a 47 x 32 grid with diagonals, mixed terrain and owners.
  const int32_t W = 47, H = 32;
  world(W * H);
  // A fixed seed gives the same map on each run, so a mismatch can be repeated.
  seedrandom(99);
  const uint32_t ter[] = {0, 0, 0, TER_FOREST, TER_MOUNTAIN, TER_SWAMP, TER_SEA};
  for (int32_t p = 1; p <= landcount; p++) {
    setterrain(p, ter[random(7)]);
    if (random(6) == 0) land[p].owner = FOE;
  }
  for (int32_t y = 0; y < H; y++)
    for (int32_t x = 0; x < W; x++) {
      // Provinces count from 1: the last cell, x 46 and y 31, is 31 x 47 + 46 + 1 = 1504.
      int32_t p = y * W + x + 1;
      // Only right and downward neighbours are linked, so each pair is joined once.
      if (x + 1 < W) link(p, p + 1);
      if (y + 1 < H) link(p, p + W);
      if (x + 1 < W && y + 1 < H) link(p, p + W + 1);
      if (x > 0 && y + 1 < H) link(p, p + W - 1);
    }
  const int32_t flags = MV_LAND | MV_SEA | 5;
  for (int32_t to = 1; to <= landcount; to += 150) {
    // A hostile target farther than next door would be refused without a search, leaving old
    // values in aidist. The source moves to 2 for target 1 for the same reason.
    land[to].owner = ME;
    int32_t ok = 0;
    findpath(ME, to == 1 ? 2 : 1, to, flags, &ok, nullptr);
    std::vector<int32_t> want = reference(to, flags);
    for (int32_t p = 1; p <= landcount; p++) ASSERT_EQ(aidist[p], want[p]) << "target " << to << " province " << p;
  }
  auto start = std::chrono::steady_clock::now();
  for (int32_t i = 0; i < 100; i++) {
    int32_t to = 1 + random(landcount), ok = 0;
    land[to].owner = ME;
    findpath(ME, 1 + random(landcount), to, flags, &ok, nullptr);
  }
  auto took = std::chrono::steady_clock::now() - start;
  // The cast drops fractions, so anything under 20 full seconds for the 100 searches passes.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(took).count(), 20);
}

}  // namespace
