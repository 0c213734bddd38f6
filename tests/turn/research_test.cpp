// Research shares of the schools, keeping the percentages at 100, and
// walking a kingdom's commanders.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_paths.h"
#include "tests/turn/turnfixture.h"
#include "turn/orders.h"
#include "turn/research.h"

namespace research_test_file {

namespace {

// Checks how a kingdom's research total is split over its schools by percentages, how those
// percentages are changed and repaired, and how commanders are walked in a circle. The fixture
// makes one commander, R, the sole source of points, so that settotal fixes the total and setalloc
// the percentages. calcresearch then works out the split and researchshare reads it back by school
// alone, so the calculation has to come first. The tables are global, and SetUp builds the game
// anew before each test.
constexpr int32_t K = FIXA;
constexpr int32_t R = FIXPROPHETA;  // the researcher

using alloc7 = std::array<uint16_t, RESEARCHSCHOOLS>;
using shares7 = std::array<int32_t, RESEARCHSCHOOLS>;

class Research : public testing::Test {
 protected:
  // The god and the scout are put on defence so that they add nothing to the total. With the paths
  // cleared the researcher's own yield must be 0, which leaves _a2 to carry the whole total.
  void SetUp() override {
    maketurngame();
    for (int32_t c : {FIXGODA, FIXSCOUTA}) com[c].host_order = ORD_DEFEND;
    com[R].host_order = ORD_RESEARCH;
    memset(com[R].paths, 0, sizeof com[R].paths);
    ASSERT_EQ(comresearch(R, 0), 0);
    settotal(10);
  }
  // The researcher's own points and his order's extra make t.
  static void settotal(int32_t t) { com[R]._a2 = t - comresearch(R, 0); }
  // Percentages left out of a braced list are 0, so {50, 50} gives nothing to the other five
  // schools.
  static void setalloc(const alloc7 &a) {
    memset(research[K].alloc, 0, sizeof research[K].alloc);
    for (int32_t s = 0; s < RESEARCHSCHOOLS; s++) research[K].alloc[s] = a[s];
  }
  // researchshare takes no kingdom: it answers for the kingdom calcresearch handled last.
  static shares7 shares() {
    calcresearch(K, -1);
    shares7 r;
    for (int32_t s = 0; s < RESEARCHSCHOOLS; s++) r[s] = researchshare(s);
    return r;
  }
};

// 10 points at 33, 33 and 34 truncate to 3 each, and the point left over makes the first school 4.
// A total of 1 at 50 and 50 stays undivided. Where the percentages pass 100, earlier schools are
// served first: 7 points at 60 and 60 would be 4 and 4, so the second gets the 3 that remain.
TEST_F(Research, SharesTruncateAndTheRemainderGoesToTheFirstSchools) {
  struct {
    int32_t total;
    alloc7 alloc;
    shares7 shares;
  } cases[] = {
      {10, {50, 50}, {5, 5}},
      {10, {33, 33, 34}, {4, 3, 3}},
      {3, {50, 50}, {2, 1}},
      {1, {50, 50}, {0, 0}},
      {10, {0, 0, 0, 0, 0, 0, 100}, {0, 0, 0, 0, 0, 0, 10}},
      // Crafted orders files: never more than the total.
      {10, {100, 100, 100, 100, 100, 100, 100}, {10, 0, 0, 0, 0, 0, 0}},
      {10, {65535, 65535}, {10, 0}},
      {7, {60, 60}, {4, 3}},
  };
  for (const auto &c : cases) {
    settotal(c.total);
    setalloc(c.alloc);
    EXPECT_EQ(shares(), c.shares) << c.total << " " << c.alloc[0];
    // The return value is the undivided total, so it is 1 even in the row whose shares are both 0.
    EXPECT_EQ(calcresearch(K, -1), c.total);
  }
}

// INT32_MAX times 100 does not fit 32 bits, and neither might a wrong sum of the shares, hence the
// 64-bit sum here. A negative total counts as 0.
TEST_F(Research, AHugeTotalAtFullPercentagesDoesNotOverflow) {
  setalloc({100, 100, 100, 100, 100, 100, 100});
  EXPECT_EQ(calcresearchfrom(K, INT32_MAX, 0), INT32_MAX);
  int64_t sum = 0;
  for (int32_t s = 0; s < RESEARCHSCHOOLS; s++) sum += researchshare(s);
  EXPECT_EQ(sum, INT32_MAX);
  EXPECT_EQ(calcresearchfrom(K, -50, -1), 0);
}

TEST_F(Research, OnlyLivingResearchersOfTheKingdomCount) {
  setalloc({100});
  const int32_t own = comresearch(R, 0) + com[R]._a2;
  EXPECT_EQ(calcresearch(K, 0), own);
  com[FIXSCOUTA].host_order = ORD_RESEARCH;
  const int32_t both = own + comresearch(FIXSCOUTA, 0) + com[FIXSCOUTA]._a2;
  EXPECT_EQ(calcresearch(K, -1), both);
  // The scout keeps his research order, so the drop comes from his unit's hit points alone.
  setunithp(SCOUTUNIT, 0);
  EXPECT_EQ(calcresearch(K, -1), own) << "the dead research nothing";
  com[FIXLEADERC].host_order = ORD_RESEARCH;
  int64_t totals[MAXKINGDOMS];
  researchtotals(totals);
  for (int32_t k : {K, FIXB, FIXC, FIXA + 20}) EXPECT_EQ(totals[k], calcresearch(k, -1)) << k;
  EXPECT_EQ(calcresearch(FIXA + 20, -1), 0) << "not in play";
}

// Ten points at 50 give 5, and going up the sixth comes at 60. Going down, 40 still gives 5,
// because the truncated 4 and 5 leave one point over for the first school; at 39 it has 3 plus 1.
// With a total of 0 the points cannot change, so the walk runs to 0 or 100.
TEST_F(Research, TuneStopsWhenTheSchoolsPointsChangeOrAtTheEnds) {
  struct {
    int32_t total;
    uint16_t from;
    int32_t step;
    uint16_t to;
  } cases[] = {
      {10, 50, 1, 60}, {10, 50, -1, 39}, {0, 50, 1, 100}, {0, 50, -1, 0}, {10, 99, 1, 100}, {10, 1, -1, 0},
  };
  for (const auto &c : cases) {
    settotal(c.total);
    setalloc({c.from, 50});
    tuneresearch(K, 0, c.step);
    EXPECT_EQ(research[K].alloc[0], c.to) << c.total << " " << c.from << " " << c.step;
  }
  // A step of 0, a kingdom of -1 and a school just past the last one must all leave the percentage
  // alone.
  setalloc({50, 50});
  tuneresearch(K, 0, 0);
  tuneresearch(-1, 0, 1);
  tuneresearch(K, 7, 1);
  EXPECT_EQ(research[K].alloc[0], 50);
}

// The percentage is truncated: 10 of 30 gives 33 and 1 of 200 gives 0. Points at or below 0 give
// 0, and more points than the total give 100.
TEST_F(Research, SetResearchPointsFindsThePercentage) {
  struct {
    int32_t total, points;
    uint16_t pct;
  } cases[] = {{30, 10, 33}, {30, 0, 0}, {30, -4, 0}, {30, 31, 100}, {0, 1, 100}, {3, 2, 66}, {200, 1, 0}};
  for (const auto &c : cases) {
    settotal(c.total);
    setalloc({7});
    setresearchpoints(K, 0, c.points);
    EXPECT_EQ(research[K].alloc[0], c.pct) << c.total << " " << c.points;
  }
}

// The first sum is 130. The 40 falls to 30, then both 30s fall in turn to 20. In the second, the 5
// climbs to 10 and the two rise together to 50, while the school at 0 stays there.
TEST_F(Research, FixBringsTheSumBackTo100) {
  setalloc({60, 40, 30});
  fixresearch(K, 0);
  EXPECT_EQ(research[K].alloc[0], 60) << "the changed school keeps its share";
  EXPECT_EQ(research[K].alloc[1], 20) << "taken from the largest others one by one";
  EXPECT_EQ(research[K].alloc[2], 20);
  setalloc({10, 0, 5});
  fixresearch(K, -1);
  EXPECT_EQ(research[K].alloc[0], 50) << "the smallest above 0 is raised, the first on ties";
  EXPECT_EQ(research[K].alloc[1], 0);
  EXPECT_EQ(research[K].alloc[2], 50);
  for (const alloc7 &a : {alloc7{}, alloc7{65535, 3, 900}, alloc7{0, 0, 0, 0, 0, 0, 1}, alloc7{100}}) {
    setalloc(a);
    fixresearch(K, 1);
    int32_t sum = 0;
    for (int32_t s = 0; s < RESEARCHSCHOOLS; s++) sum += research[K].alloc[s];
    EXPECT_EQ(sum, 100);
  }
}

TEST_F(Research, AllZeroPutsEverythingOnOneOfTheFirstSixSchools) {
  setalloc({});
  seedrandom(5);
  fixresearch(K, -1);
  // Stays -1 unless some school holds exactly 100, so the lower bound below also proves that one
  // was chosen.
  int32_t full = -1;
  for (int32_t s = 0; s < RESEARCHSCHOOLS; s++)
    if (research[K].alloc[s] == 100) full = s;
  EXPECT_GE(full, 0);
  EXPECT_LE(full, 5);
  alloc7 first;
  for (int32_t s = 0; s < RESEARCHSCHOOLS; s++) first[s] = research[K].alloc[s];
  setalloc({});
  seedrandom(5);
  fixresearch(K, -1);
  for (int32_t s = 0; s < RESEARCHSCHOOLS; s++) EXPECT_EQ(research[K].alloc[s], first[s]) << "the same seed, the same school";
}

// The circle runs god, prophet, scout and back to the god. A province of -1 sets no limit; another
// value skips commanders elsewhere, and a lone one there is his own neighbour. The walk may also
// start from a commander outside the circle.
TEST_F(Research, TheCommanderWalkersWrap) {
  // A's living commanders: the god and the prophet in the capital, the scout in province 2.
  struct {
    int32_t from, lnr, next, prev;
  } cases[] = {
      {FIXGODA, -1, FIXPROPHETA, FIXSCOUTA},
      {FIXSCOUTA, -1, FIXGODA, FIXPROPHETA},
      {FIXPROPHETA, FIXCAPA, FIXGODA, FIXGODA},
      {FIXGODA, FIXCAPA, FIXPROPHETA, FIXPROPHETA},
      {FIXSCOUTA, OWNLAND, FIXSCOUTA, FIXSCOUTA},
      {FIXFREECOM1, FIXCAPA, FIXGODA, FIXPROPHETA},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(nextkdmcom(K, c.from, c.lnr), c.next) << c.from << " " << c.lnr;
    EXPECT_EQ(prevkdmcom(K, c.from, c.lnr), c.prev) << c.from << " " << c.lnr;
  }
  EXPECT_EQ(nextkdmcom(K, FIXGODA, ENEMYLAND), FIXGODA) << "none there";
}

}  // namespace

}  // namespace research_test_file
