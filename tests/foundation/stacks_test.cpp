/*
 * Checks a table of bounded int stacks that are addressed by number. Each test sets up its own
 * table with initstacks, then pushes, pops and appends through stack numbers. Counts of blocks
 * taken and given back show what a second setup does to the first one's memory.
 */
#include "foundation/stacks.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/heap.h"

namespace {

// Empties the stack from the top, so the last value pushed comes first.
std::vector<int32_t> popall(int32_t s) {
  std::vector<int32_t> v;
  while (stacksize(s) > 0) v.push_back(stackpop(s));
  return v;
}

}  // namespace

TEST(Stacks, PushPopAndBounds) {
  initstacks(3, 2);
  EXPECT_EQ(stackpush(0, 10), 0);
  EXPECT_EQ(stackpush(0, 11), 1);
  EXPECT_EQ(stackpush(0, 12), -1) << "full";
  EXPECT_EQ(stacksize(0), 2);
  EXPECT_EQ(stackpop(0), 11);
  EXPECT_EQ(stackpop(0), 10);
  EXPECT_EQ(stackpop(0), -1) << "empty";
  EXPECT_EQ(stacksize(0), 0);
  for (int32_t bad : {-1, 3, 128}) {
    EXPECT_EQ(stackpush(bad, 1), -1) << bad;
    EXPECT_EQ(stackpop(bad), -1) << bad;
    EXPECT_EQ(stacksize(bad), -1) << bad;
    EXPECT_EQ(stackappend(0, bad), 0) << bad;
    EXPECT_EQ(stackappend(bad, 0), 0) << bad;
    stackclear(bad);
  }
  stackpush(1, 5);
  stackpush(2, 6);
  EXPECT_EQ(nonemptystacks(), 2);
  stackclear(1);
  EXPECT_EQ(nonemptystacks(), 1);
  EXPECT_EQ(stacksize(1), 0);
}

TEST(Stacks, AppendBottomFirstWhileRoom) {
  initstacks(3, 3);
  for (int32_t v : {1, 2, 3}) stackpush(0, v);
  stackpush(1, 9);
  // Stack 1 becomes 9, 1, 2 from the bottom up: the copy starts at the source's bottom and 3 is
  // dropped.
  EXPECT_EQ(stackappend(0, 1), 0) << "room for 2 of the 3";
  EXPECT_EQ(popall(1), (std::vector<int32_t>{2, 1, 9}));
  EXPECT_EQ(stacksize(0), 3) << "the source is unchanged";
  EXPECT_EQ(stackappend(0, 2), 1);
  EXPECT_EQ(popall(2), (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(stackappend(1, 2), 1) << "an empty source fits";
}

TEST(Stacks, ReinitReleasesTheOldBlocks) {
  initstacks(0, 0);
  // The counters are read after the emptying call, so blocks from earlier tests don't count.
  int32_t frees = nfrees, allocs = nallocs;
  initstacks(9, 1024);
  stackpush(4, 1);
  initstacks(9, 1024);
  EXPECT_EQ(nallocs - allocs, 18);
  EXPECT_EQ(nfrees - frees, 9);
  for (int32_t s = 0; s < 9; s++) EXPECT_EQ(stacksize(s), 0);
  EXPECT_EQ(stacksize(9), -1);
  EXPECT_EQ(stackpush(8, 1), 0);
  initstacks(0, 0);
  EXPECT_EQ(nfrees - frees, 18);
}

TEST(StacksDeathTest, TooManyStacks) {
  EXPECT_EXIT(initstacks(MAXSTACKS + 1, 4), testing::ExitedWithCode(1), "initstacks: bad size");
}
