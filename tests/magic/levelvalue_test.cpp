// Spell values that grow with the caster's level.
#include <gtest/gtest.h>
#include <cstdint>
#include <limits>
#include "magic/levelvalue.h"

namespace {

// The rule as a loop, for values small enough to loop over.
int64_t byloop(int64_t v, int32_t level) {
  while (v >= 1000) v += level - 1000;
  return v;
}

TEST(LevelValue, PlainAndPerLevelValues) {
  struct row {
    int64_t value;
    int32_t level;
    int64_t want;
  } rows[] = {
      {5, 3, 5},        {999, 9, 999},   {-4, 2, -4},      {1000, 0, 0},     {1004, 3, 7},
      {2052, 2, 56},    {5025, 4, 45},   {1000, -1, -1},   {2000, 500, 500}, {3010, 999, 999},
  };
  for (auto &r : rows) {
    EXPECT_EQ(levelvalue(r.value, r.level), r.want) << r.value << " at " << r.level;
    EXPECT_EQ(levelvalue(r.value, r.level), byloop(r.value, r.level)) << r.value << " at " << r.level;
  }
}

TEST(LevelValue, AgreesWithTheLoopEverywhereItEnds) {
  for (int32_t level = -20; level < 1000; level += 7)
    for (int64_t v = 990; v < 30000; v += 37) ASSERT_EQ(levelvalue(v, level), byloop(v, level)) << v << " " << level;
}

TEST(LevelValue, HugeValuesFromModsAreComputedAtOnce) {
  const int64_t huge = std::numeric_limits<int64_t>::max();
  EXPECT_LT(levelvalue(huge, 3), 1000);
  EXPECT_EQ(levelvalue(huge, 0), 807);
  EXPECT_LT(levelvalue(huge, -5), 1000);
  // A level the loop would never come down from: the plain reading.
  EXPECT_EQ(levelvalue(3004, 1000), 3004);
  EXPECT_EQ(levelvalue(3004, 2000), 6004);
  EXPECT_EQ(levelvalue(huge, 5000), huge);
}

}  // namespace
