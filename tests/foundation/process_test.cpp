/*
 * Checks that a forked child can be waited for exactly once, and that the processor count follows
 * an environment variable, with the machine's own count as fallback.
 */
#include "foundation/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

TEST(Process, ForkAndWaitForTheChild) {
  int32_t child = forkstub();
  ASSERT_GE(child, 0);
  // The child leaves through _exit so that it runs no exit handlers and reports no test results of
  // its own.
  if (child == 0) _exit(0);
  EXPECT_EQ(waitstub(), child);
  EXPECT_EQ(waitstub(), -1) << "no child left";
}

TEST(Process, ProcessorCount) {
  int32_t machine = static_cast<int32_t>(sysconf(_SC_NPROCESSORS_ONLN));
  // The expected fallback is capped at 64, as is the value 100.
  if (machine > 64) machine = 64;
  struct {
    const char *value;
    int32_t want;
  } cases[] = {{"4", 4}, {"0", 1}, {"-3", 1}, {"100", 64}, {"64", 64}, {"eight", machine}, {"", machine}};
  for (auto &c : cases) {
    setenv("NUMBER_OF_PROCESSORS", c.value, 1);
    EXPECT_EQ(nbrofcpus(), c.want) << c.value;
  }
  unsetenv("NUMBER_OF_PROCESSORS");
  testing::internal::CaptureStderr();
  EXPECT_EQ(nbrofcpus(), machine);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "NUMBER_OF_PROCESSORS env var not found\n");
}
