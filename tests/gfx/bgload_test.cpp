// The background image loader: jobs shared by file and alpha mode, slots
// freed on collection, a full table, and pictures that cannot be had.
#include "gfx/bgload.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/timers.h"

namespace {

const std::string GLOW = ORV4_DATADIR "/expl_white.tga";

// Asks until the answer is not 0 (at most a few seconds).
int32_t collect(const std::string &file, int32_t alphamode, int32_t *w = nullptr, int32_t *h = nullptr) {
  uint8_t *pix = nullptr;
  int32_t r = 0;
  for (int32_t tries = 0; tries < 500 && r == 0; tries++) {
    r = bgload(file.c_str(), w, h, alphamode, &pix);
    if (r == 0) mysleep(10);
  }
  if (pix) myfree(pix);
  return r;
}

int32_t posted(const std::string &file) {
  int32_t n = 0;
  for (int32_t i = 0; i <= bghighjob; i++) n += bgjobs[i].state == 1 && file == bgjobs[i].file;
  return n;
}

int32_t postedall() {
  int32_t n = 0;
  for (int32_t i = 0; i <= bghighjob; i++) n += bgjobs[i].state == 1;
  return n;
}

}  // namespace

TEST(BgLoad, AFileAndModeShareAJobAndCollectingFreesIt) {
  ASSERT_EQ(startbgload(), 1);
  EXPECT_EQ(startbgload(), 1);  // harmless again
  EXPECT_EQ(bgload(GLOW.c_str(), nullptr, nullptr, 2, nullptr), 0);
  // The same request again shares the job: pending, or already done and so
  // collected by this very call; never a second job.
  const int32_t again = bgload(GLOW.c_str(), nullptr, nullptr, 2, nullptr);
  EXPECT_EQ(posted(GLOW), again == 1 ? 0 : 1);
  if (again == 1) bgload(GLOW.c_str(), nullptr, nullptr, 2, nullptr);
  bgload(GLOW.c_str(), nullptr, nullptr, 0, nullptr);  // another mode: another job
  EXPECT_EQ(posted(GLOW), 2);
  // The worker reads with a size of its own: the main thread's last-load
  // size stays as it was.
  loadsize = 12345;
  int32_t w = 0, h = 0;
  EXPECT_EQ(collect(GLOW, 2, &w, &h), 1);
  EXPECT_EQ(loadsize, 12345);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 64);
  EXPECT_EQ(collect(GLOW, 0), 1);
  EXPECT_EQ(posted(GLOW), 0);
  // Collected: the next request decodes it again.
  EXPECT_EQ(bgload(GLOW.c_str(), nullptr, nullptr, 2, nullptr), 0);
  EXPECT_EQ(collect(GLOW, 2), 1);
}

TEST(BgLoad, AFullTableRefusesAndBadPicturesFailOnce) {
  startbgload();
  FILE *f = fopen("bgload_garbage.tga", "wb");
  ASSERT_TRUE(f);
  fputs("this is no picture at all, only words that go on for a while", f);
  fclose(f);
  for (const std::string bad : {"bgload_garbage.tga", "bgload_missing.tga"}) {
    EXPECT_EQ(collect(bad, 0), -1) << bad;  // the program goes on
    EXPECT_EQ(posted(bad), 0);
    EXPECT_EQ(bgload(bad.c_str(), nullptr, nullptr, 0, nullptr), 0) << bad;  // a fresh job
    EXPECT_EQ(collect(bad, 0), -1) << bad;
  }
  // Twenty pending jobs: the twenty-first request posts nothing.
  for (int32_t i = 0; i < BGJOBS; i++) {
    const std::string name = "bgload_pending_" + std::to_string(i);
    EXPECT_EQ(bgload(name.c_str(), nullptr, nullptr, 0, nullptr), 0);
  }
  EXPECT_EQ(postedall(), BGJOBS);
  EXPECT_EQ(bgload(GLOW.c_str(), nullptr, nullptr, 0, nullptr), 0);
  EXPECT_EQ(posted(GLOW), 0);
  for (int32_t i = 0; i < BGJOBS; i++) EXPECT_EQ(collect("bgload_pending_" + std::to_string(i), 0), -1);
  EXPECT_EQ(postedall(), 0);
}

TEST(BgLoad, ATextureOfAFailedPictureEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        startbgload();
        for (int32_t i = 0; i < 500; i++) {
          bgload_CreateMaxTexture("bgload_nothing.tga", 0, 100, 0, 0);
          mysleep(10);
        }
      },
      testing::ExitedWithCode(1), "bgload_CMT failed 'bgload_nothing.tga'");
}

// In a fresh process (the death test runs the program anew), where nothing
// started the worker.
TEST(BgLoad, AJobBeforeStartUpFailsAtOnceAndQuietly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const int32_t r = bgload(GLOW.c_str(), nullptr, nullptr, 2, nullptr);
        fprintf(stderr, "result %d, posted %d\n", r, postedall());
        exit(0);
      },
      testing::ExitedWithCode(0), "^result -1, posted 0\n$");
}
