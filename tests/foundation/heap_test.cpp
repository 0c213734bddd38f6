#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "foundation/heap.h"

TEST(Heap, BlockLayoutAndCounters) {
  int32_t used = memused, made = nallocs, freed = nfrees;
  uint8_t *p = (uint8_t *)mymalloc(300);
  EXPECT_EQ(memused - used, 300);
  EXPECT_EQ(nallocs - made, 1);
  // size 300 little-endian, then "1111", the data, "1111"
  EXPECT_EQ(0, memcmp(p - 8, "\x2c\x01\x00\x00" "1111", 8));
  EXPECT_EQ(0, memcmp(p + 300, "1111", 4));
  EXPECT_EQ(mymemcheck(p), 300);
  myfree(p);
  EXPECT_EQ(memused, used);
  EXPECT_EQ(nfrees - freed, 1);

  void *z = mymalloc(0);
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(mymemcheck(z), 0);
  myfree(z);
}

TEST(Heap, GuardFaultsStopWithTheirTexts) {
  EXPECT_EXIT(
      {
        char *p = (char *)mymalloc(16);
        p[16] = 'x';
        myfree(p);
      },
      testing::ExitedWithCode(1), "myfree: corrupted mem block \\(high\\)");
  EXPECT_EXIT(
      {
        char *p = (char *)mymalloc(16);
        p[-1] = 'x';
        myfree(p);
      },
      testing::ExitedWithCode(1), "myfree: corrupted mem block \\(low\\)");
  EXPECT_EXIT(
      {
        char *p = (char *)mymalloc(16);
        myfree(p);
        myfree(p);
      },
      testing::ExitedWithCode(1), "myfree: freeing already freed memory");
  EXPECT_EXIT(myfree(nullptr), testing::ExitedWithCode(1), "myfree: adr==0");
  EXPECT_EXIT(myrealloc(nullptr, 4), testing::ExitedWithCode(1), "myrealloc: adr==0");
  EXPECT_EXIT(mymemcheck(nullptr), testing::ExitedWithCode(1), "mymemcheck: adr==0");
  EXPECT_EXIT(mymalloc(-1), testing::ExitedWithCode(1), "out of memory! -1 bytes wanted\\.");
}

// A released block's memory may have served other blocks since, which wrote
// over its header: the second release must be caught from the heap's own
// record, without reading it (the sanitizer build checks). While another
// block lives at the same address the heap cannot tell the two apart, so
// the others are released again before.
TEST(Heap, DoubleFreeCaughtAfterTheMemoryIsReused) {
  EXPECT_EXIT(
      {
        char *p = (char *)mymalloc(64);
        myfree(p);
        std::vector<void *> others;
        for (int i = 0; i < 1000; i++) others.push_back(mymalloc(64));
        for (void *o : others) myfree(o);
        myfree(p);
      },
      testing::ExitedWithCode(1), "myfree: freeing already freed memory");
}

// A damaged size field must not send the high-guard check outside the block.
TEST(Heap, DamagedSizeIsALowFault) {
  EXPECT_EXIT(
      {
        uint8_t *p = (uint8_t *)mymalloc(8);
        p[-6] = 0x40;
        myfree(p);
      },
      testing::ExitedWithCode(1), "myfree: corrupted mem block \\(low\\)");
}

TEST(Heap, ReallocKeepsLeadingBytes) {
  char *p = (char *)mymalloc(10);
  memcpy(p, "0123456789", 10);
  EXPECT_EQ(myrealloc(p, 10), p);
  char *q = (char *)myrealloc(p, 4);
  EXPECT_EQ(mymemcheck(q), 4);
  EXPECT_EQ(0, memcmp(q, "0123", 4));
  char *r = (char *)myrealloc(q, 1000);
  EXPECT_EQ(mymemcheck(r), 1000);
  EXPECT_EQ(0, memcmp(r, "0123", 4));
  myfree(r);
}

TEST(Heap, CountersSurviveThreads) {
  int32_t used = memused, made = nallocs, freed = nfrees;
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; t++)
    ts.emplace_back([] {
      for (int i = 0; i < 5000; i++) myfree(mymalloc(i % 97));
    });
  for (auto &t : ts) t.join();
  EXPECT_EQ(memused, used);
  EXPECT_EQ(nallocs - made, 20000);
  EXPECT_EQ(nfrees - freed, 20000);
}
