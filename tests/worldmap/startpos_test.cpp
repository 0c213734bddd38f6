// Start positions: the layout score, the legality of a start, the search's
// results and its switches, and the clustering of allies.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "game/armies.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "tests/worldmap/landfixture.h"
#include "worldmap/mapfile.h"
#include "worldmap/nbors.h"
#include "worldmap/startpos.h"

namespace {

// Checks the placing of nations on small worlds built by hand: csps scores a layout, legalstart
// judges one province for one nation, and findstartpos searches for a whole layout. The enum gives
// the attribute numbers that addnation takes as wishes. Everything passes through globals: landgeo
// and land hold the world, startland the chosen starts. A test therefore builds the world first,
// then adds nations, and calls place before scoring a layout of its own. Where exact results are
// compared, both random generators are seeded just before the search.
enum { COASTNEED = 185, CAVENEED = 274, LIKES = 279, DISLIKES = 280, WATER = 293 };

// Start and owner are set together because they describe one fact in two tables, and scores and
// reach walks depend on the owners too.
void place(int32_t n, int32_t p) {
  startland[n] = p;
  land[p].owner = (int16_t)n;
}

// Provinces 1..w*h on a grid, each linked to its right and lower neighbour.
void gridworld(int32_t w, int32_t h) {
  emptyworld(w * h);
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) {
      // Numbers run along the rows from 1: on a grid 8 wide, x 0 and y 1 give 9.
      const int32_t p = y * w + x + 1;
      // The edge test keeps 8 and 9 unlinked on that grid, although their numbers follow each
      // other.
      if (x + 1 < w) link(p, p + 1);
      if (y + 1 < h) link(p, p + w);
    }
}

// Answers exactly 0 or 1, because the result also serves as a WATER value and as the kind for
// reachsteps.
int32_t seaofp(int32_t p) { return (landgeo[p].terrain & TER_SEA) != 0; }

using StartScore = LandTest;

TEST_F(StartScore, DistancesKindsAndWishes) {
  struct {
    const char *what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*world)();
    int32_t a, b;  // starts of nations 5 and 6
    std::initializer_list<std::pair<int32_t, int32_t>> attrs;  // of nation 5
    // With starts 1 and 10 on a plain chain the score is 5716, and other rows show what a wish
    // adds or costs: a water nation on land 5716 - 9999 = -4283, a throne 5716 - 2500 = 3216.
    // closest counts steps over the nation's own kind of province, closestany over every kind:
    // across a sea they are 10, meaning none found, and 2.
    int32_t score, closest, closestany;
  } cases[] = {
      {"three steps apart", [] { emptyworld(10), chain(1, 10); }, 1, 4, {}, 1904, 3, 3},
      {"neighbours", [] { emptyworld(3), chain(1, 3); }, 1, 2, {}, -9800, 1, 1},
      {"land across a sea", [] { emptyworld(3), chain(1, 3), setterrain(2, TER_SEA); }, 1, 3, {}, 3252, 10, 2},
      {"water nation on land", [] { emptyworld(10), chain(1, 10); }, 1, 10, {{WATER, 1}}, -4283, 9, 9},
      {"on a throne", [] { emptyworld(10), chain(1, 10), land[1].lflags = 1; }, 1, 10, {}, 3216, 9, 9},
      {"coast wanted, coastal",
       [] { emptyworld(12), chain(1, 10), setterrain(11, TER_SEA), setterrain(12, TER_SEA), link(11, 12), link(1, 11); },
       1, 10, {{COASTNEED, 1}}, 5718, 9, 9},
      {"coast wanted, inland", [] { emptyworld(10), chain(1, 10); }, 2, 10, {{COASTNEED, 1}}, 4664, 8, 8},
      {"cave wanted", [] { emptyworld(10), chain(1, 10); }, 1, 10, {{CAVENEED, 2}}, 5716 - 1000, 9, 9},
      {"cave avoided", [] { emptyworld(10), chain(1, 10), setterrain(1, TER_CAVE); }, 1, 10, {}, 5716 - 250, 9, 9},
      {"liked and disliked terrain", [] { emptyworld(10), chain(1, 10); }, 1, 10, {{LIKES, TER_SMALL}, {DISLIKES, TER_SEA}},
       5716 + 100, 9, 9},
  };
  for (auto &c : cases) {
    c.world();
    addnation(5, CTRL_AI, c.attrs);
    addnation(6, CTRL_HUMAN);
    // Called once links and terrain are final, and before the score is taken.
    resetcontsize();
    place(5, c.a);
    place(6, c.b);
    int32_t closest = 0, closestany = 0;
    EXPECT_EQ(csps(&closest, &closestany), c.score) << c.what;
    EXPECT_EQ(closest, c.closest) << c.what;
    EXPECT_EQ(closestany, c.closestany) << c.what;
    EXPECT_EQ(land[c.a].owner, 5) << "the owner is put back";
  }
}

// The smallest k for which landreach sees a held province from p, 10 none.
int32_t reachsteps(int32_t p, int32_t kind) {
  // The province's own owner is hidden during the walk, or the walk could meet the nation it
  // started from. It is put back before returning.
  const int16_t owner = land[p].owner;
  land[p].owner = -1;
  // The loop gives up after 9, so a fruitless search returns 10, the same value csps reports for
  // none.
  int32_t k = 1;
  while (k <= 9 && !landreach(p, k, kind, 1)) k++;
  land[p].owner = owner;
  return k;
}

TEST_F(StartScore, DistancesAgreeWithTheReachWalk) {
  gridworld(8, 6);
  // A sea across the middle with a land bridge, and a sea bay in a corner.
  for (int32_t p : {17, 18, 19, 21, 22, 23, 24, 41, 42, 33}) setterrain(p, TER_SEA);
  // The uneven strides, 5 and 3, sample pairs from all over the grid without trying all of them.
  for (int32_t a = 1; a <= 48; a += 5)
    for (int32_t b = 2; b <= 48; b += 3) {
      // A land start and a sea start have no common kind to walk over, so only pairs of the same
      // kind are compared.
      if (a == b || seaofp(a) != seaofp(b)) continue;
      // Owners of the previous pair would otherwise be found by the reach walk.
      for (int32_t p = 1; p <= 48; p++) land[p].owner = 0;
      // A nation starting in the sea is made a water nation, so that its own kind is the kind of
      // its province.
      addnation(5, CTRL_AI, {{WATER, seaofp(a)}});
      addnation(6, CTRL_AI, {{WATER, seaofp(b)}});
      place(5, a);
      place(6, b);
      int32_t closest, closestany;
      csps(&closest, &closestany);
      EXPECT_EQ(closest, reachsteps(a, seaofp(a))) << a << "-" << b;
      // Kind 2 lets the walk cross land and sea alike, which is what closestany measures.
      EXPECT_EQ(closestany, reachsteps(a, 2)) << a << "-" << b;
    }
}

TEST_F(StartScore, NoStartIsFatal) {
  emptyworld(3);
  addnation(5, CTRL_AI);
  startland[5] = 0;
  // The call ends the process, so gtest runs it in a child and checks exit code 1 and the message
  // on stderr.
  EXPECT_EXIT(csps(nullptr, nullptr), testing::ExitedWithCode(1), "csps: bad l");
}

using LegalStart = LandTest;

TEST_F(LegalStart, KindCoastCaveAndNeighbours) {
  struct {
    const char *what;
    int32_t p;
    // CAVENEED has three cases here: 2 accepts only a cave, 1 accepts a cave, and without it a
    // cave is refused.
    std::initializer_list<std::pair<int32_t, int32_t>> attrs;
    bool legal;
  } cases[] = {
      {"plain land", 3, {}, true},
      {"no province", 0, {}, false},
      {"sea for a land nation", 9, {}, false},
      {"sea for a water nation", 9, {{WATER, 1}}, true},
      {"land for a water nation", 3, {{WATER, 1}}, false},
      {"coast wanted, coastal", 8, {{COASTNEED, 1}}, true},
      {"coast wanted, inland", 3, {{COASTNEED, 1}}, false},
      {"cave for a cave nation", 4, {{CAVENEED, 2}}, true},
      {"land for a cave nation", 3, {{CAVENEED, 2}}, false},
      {"cave for a plain nation", 4, {}, false},
      {"cave, indifferent nation", 4, {{CAVENEED, 1}}, true},
      {"next to a held province", 2, {}, false},
      {"held itself", 1, {}, false},
      {"two steps from a held one", 3, {}, true},
  };
  for (auto &c : cases) {
    emptyworld(9);
    // Along the chain 1 is held, 4 is a cave and 9 is sea. So 2 fails as a neighbour of 1, 3 is
    // the nearest plain land allowed, and 8 is the coast.
    chain(1, 9);
    setterrain(4, TER_CAVE);
    setterrain(9, TER_SEA);
    addnation(5, CTRL_AI, c.attrs);
    land[1].owner = 6;
    EXPECT_EQ(legalstart(c.p, 5), c.legal ? 1 : 0) << c.what;
  }
}

using FindStart = LandTest;

TEST_F(FindStart, EveryStartDistinctAndUsableAndAFixedStartKept) {
  gridworld(8, 6);
  // Province 9 is barred by its terrain flag and 10 by having x 0, two separate reasons that the
  // search must respect.
  setterrain(9, TER_SMALL | TER_NOSTART);
  landgeo[10].x = 0;
  // The bottom row is the only sea, so nation 10 has to end there and the others must not.
  for (int32_t p = 41; p <= 48; p++) setterrain(p, TER_SEA);
  for (int32_t n = 5; n <= 9; n++) addnation(n, n % 2 ? CTRL_AI : CTRL_HUMAN);
  addnation(10, CTRL_AI, {{WATER, 1}});
  specstart[7] = 20;
  // Both generators are seeded, or the layout would change from run to run.
  seedrandom(3);
  csrand(3);
  ASSERT_EQ(findstartpos(), 1);
  std::set<int32_t> used;
  for (int32_t n = 5; n <= 10; n++) {
    const int32_t p = startland[n];
    ASSERT_GE(p, 1) << n;
    // insert reports false when the province is already in the set, which means that two nations
    // share it.
    EXPECT_TRUE(used.insert(p).second) << "two nations in " << p;
    EXPECT_NE(p, 9) << "no-start province";
    EXPECT_NE(p, 10) << "no place in the picture";
    EXPECT_EQ((landgeo[p].terrain & TER_SEA) != 0, n == 10) << n;
  }
  EXPECT_EQ(startland[7], 20);
  for (int32_t n = 5; n <= 10; n++)
    for (int32_t m = n + 1; m <= 10; m++) EXPECT_GT(landdist(startland[n], startland[m]), 1) << n << " " << m;
  // The search must leave no owner behind, whatever it marks while it works.
  for (int32_t p = 1; p <= landcount; p++) EXPECT_EQ(land[p].owner, 0) << p;
  const std::string log = landlog();
  EXPECT_NE(log.find("start pos 7 = 20, fixed 2"), std::string::npos);
  EXPECT_NE(log.find("single shuffling\n"), std::string::npos);
  EXPECT_NE(log.find("noswaps\n"), std::string::npos);
}

TEST_F(FindStart, AsManyNationsAsProvincesSkipsFineTuning) {
  // The provinces have no links, so none is next to another and three nations can fill all three.
  // No free province is left to move to.
  emptyworld(3);
  for (int32_t n = 5; n <= 7; n++) addnation(n, CTRL_AI);
  // With the time rule off, a slow machine cannot cut the trials short of 3000.
  startpostimerule = 0;
  ASSERT_EQ(findstartpos(), 1);
  EXPECT_EQ(std::set<int32_t>({startland[5], startland[6], startland[7]}), std::set<int32_t>({1, 2, 3}));
  EXPECT_EQ(landlog().find("single shuffling"), std::string::npos);
  EXPECT_EQ(startpostrials, 3000);
}

TEST_F(FindStart, WaterNationWithoutSeaStillPlaced) {
  emptyworld(10);
  chain(1, 10);
  addnation(5, CTRL_AI, {{WATER, 1}});
  addnation(6, CTRL_AI);
  ASSERT_EQ(findstartpos(), 1);
  EXPECT_GE(startland[5], 1);
  EXPECT_GE(startland[6], 1);
  // findstartpos clears the owners, so the layout has to be placed again before it can be scored.
  place(5, startland[5]);
  place(6, startland[6]);
  const int32_t wet = csps(nullptr, nullptr);
  // Added again without the WATER wish, nation 5 keeps its start. Only the penalty falls away, and
  // the score rises by exactly 9999.
  addnation(5, CTRL_AI);
  EXPECT_EQ(csps(nullptr, nullptr), wet + 9999) << "the water nation's land start costs 9999";
}

TEST_F(FindStart, NoRoomAnswersZeroAndLeavesNoOwners) {
  emptyworld(1);
  addnation(5, CTRL_AI);
  addnation(6, CTRL_AI);
  // Two nations cannot share one province. The search reports this with 0 and a log line and,
  // unlike csps without a start, does not end the program.
  EXPECT_EQ(findstartpos(), 0);
  EXPECT_EQ(land[1].owner, 0);
  EXPECT_NE(landlog().find("Cannot find a legal start pos"), std::string::npos);
}

uint32_t fakems;
// Each reading jumps 100 seconds ahead in milliseconds, so any two readings are already more than
// 90 seconds apart.
uint32_t fastclock() { return fakems += 100000; }

TEST_F(FindStart, NinetySecondRuleOnlyOnARealClock) {
  struct {
    const char *what;
    int32_t rule, fixed;
    // The sums are the trials of two stages. When the time rule bites, both are halved: 500 + 1000
    // instead of 1000 + 2000.
    int32_t trials;
    bool logged;
  } cases[] = {
      {"rule on", 1, 0, 500 + 1000, true},
      {"switched off", 0, 0, 1000 + 2000, false},
      {"fixed clock", 1, 1, 1000 + 2000, false},
  };
  // clockfixed is a global that other tests share, so its value is restored at the end.
  const int32_t wasfixed = clockfixed;
  for (auto &c : cases) {
    emptyworld(3);
    addnation(5, CTRL_AI);
    startposclock = fastclock;
    startpostimerule = c.rule;
    clockfixed = c.fixed;
    ASSERT_EQ(findstartpos(), 1) << c.what;
    EXPECT_EQ(startpostrials, c.trials) << c.what;
    EXPECT_EQ(landlog().find("time90\n") != std::string::npos, c.logged) << c.what;
  }
  clockfixed = wasfixed;
}

// Layouts the search gave on varied worlds, with where it left both
// generators: a search that reads other provinces or draws other numbers
// moves some start or some state.
TEST_F(FindStart, RecordedLayoutsAndDraws) {
  struct {
    const char *what;
    uint32_t seed;
    uint32_t victory, gflags;
    // Nation 12 asks for 60 and has it in both conquest rows. In the clustered row the swaps give
    // 60 to nation 6 and leave 12 in 18.
    std::vector<int32_t> starts;  // of nations 5..12
    // The two generators are recorded separately, so an extra draw from either one shows even if
    // the starts stay the same.
    uint32_t crand;
    int32_t next;  // random(30000) after the search
  } cases[] = {
      {"conquest", 3, VIC_CONQUER, 0, {33, 50, 40, 12, 6, 18, 55, 60}, 1702821524u, 15666},
      {"thrones, clustered", 17, VIC_THRONES, GF_CLUSTERED, {33, 60, 12, 50, 6, 40, 55, 18}, 2646065343u, 10385},
      {"conquest, another seed", 99, VIC_CONQUER, 0, {40, 50, 12, 33, 6, 27, 55, 60}, 2839514565u, 534},
  };
  for (auto &c : cases) {
    gridworld(9, 7);
    landcount = 62;  // 63 is off the map, yet its owner keeps 54 from starting
    land[63].owner = 9;
    // These provinces form one sea down the left edge of the grid, 9 wide.
    for (int32_t p : {19, 20, 28, 29, 37, 46, 55, 56, 57}) setterrain(p, TER_SEA);
    for (int32_t p : {5, 6, 15}) setterrain(p, TER_CAVE);
    // In the conquest rows nations 5 to 8 share these four starts, even nation 7, which wants
    // water.
    for (int32_t p : {12, 33, 40, 50}) addstartprov(p);
    setterrain(23, TER_SMALL | TER_NOSTART);
    landgeo[24].x = 0;
    land[31].lflags = 1;
    land[42].lflags = 1;
    addnation(5, CTRL_AI);
    addnation(6, CTRL_HUMAN, {{LIKES, TER_CAVE}});
    addnation(7, CTRL_AI, {{WATER, 1}});
    addnation(8, CTRL_AI, {{COASTNEED, 1}});
    addnation(9, CTRL_AI, {{CAVENEED, 2}});
    addnation(10, CTRL_AI, {{DISLIKES, TER_SMALL}});
    addnation(11, CTRL_AI, {{WATER, 1}});
    addnation(12, CTRL_HUMAN);
    // This makes two pairs of allies, 5 with 6 and 8 with 10, which matter to the clustered row.
    kingdom[6].teamleader = 5;
    kingdom[10].teamleader = 8;
    specstart[12] = 60;
    gameinfo.victory = (uint16_t)c.victory;
    gameinfo.gflags = c.gflags;
    // The number of draws must not depend on how fast the machine is.
    startpostimerule = 0;
    seedrandom(c.seed);
    csrand(c.seed);
    ASSERT_EQ(findstartpos(), 1) << c.what;
    std::vector<int32_t> starts;
    for (int32_t n = 5; n <= 12; n++) starts.push_back(startland[n]);
    const uint32_t crand = crandpeek();
    // This draw moves the generator on, so it has to come after the search and only once.
    const int32_t next = random(30000);
    EXPECT_EQ(starts, c.starts) << c.what;
    EXPECT_EQ(crand, c.crand) << c.what;
    EXPECT_EQ(next, c.next) << c.what;
    EXPECT_EQ(land[63].owner, 9) << "off the map, left alone";
    for (int32_t p = 1; p <= landcount; p++) EXPECT_EQ(land[p].owner, 0) << p;
  }
}

// Measures the layout that startland holds now, so it must be called after the search and before
// the next world is built. Smaller means that allies are closer.
int32_t alliedlength() {
  return clusterscore(nullptr, nullptr, nullptr, 99999999);
}

TEST_F(FindStart, ClusteredAlliesEndCloser) {
  int32_t plain = 0, clustered = 0;
  // Both rounds use the same grid, nations and seeds, so the flag alone accounts for the
  // difference.
  for (int32_t flag : {0, 1}) {
    gridworld(6, 6);
    for (int32_t n = 5; n <= 8; n++) addnation(n, CTRL_AI);
    kingdom[6].teamleader = 5;
    kingdom[8].teamleader = 7;
    gameinfo.gflags = flag ? (uint32_t)GF_CLUSTERED : 0u;
    seedrandom(11);
    csrand(11);
    ASSERT_EQ(findstartpos(), 1);
    (flag ? clustered : plain) = alliedlength();
    const std::string log = landlog();
    // Each round must log its own path: "noswaps" without the flag, the 35 swaps with it.
    EXPECT_EQ(log.find("noswaps\n") == std::string::npos, flag == 1);
    EXPECT_EQ(log.find("findstartpos, shuffle 35 swaps\n") != std::string::npos, flag == 1);
  }
  EXPECT_LT(clustered, plain);
}

}  // namespace
