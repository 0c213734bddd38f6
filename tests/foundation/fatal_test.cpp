/*
 * Checks how the program ends on an error and how the debug log filters and writes its lines. The
 * quitting calls run in gtest's child processes, where exit code and stderr are compared, so
 * variables set there do not reach the parent, whereas the log file does. Tests that read the log
 * call dbgreset first.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "foundation/fatal.h"
#include "tests/foundation/imagetest.h"


TEST(Quit, EmptyMessageExitsZeroSilently) {
  EXPECT_EXIT(quit(""), testing::ExitedWithCode(0), "^$");
}

TEST(Quit, MessageExitsOneWithTitleAndText) {
  EXPECT_EXIT(quit("x"), testing::ExitedWithCode(1), "^Något gick fel!\nx\n$");
}

TEST(Quit, FatalReachesLogOnlyFromLevelOne) {
  for (int level : {0, 1}) {
    dbgreset();
    EXPECT_EXIT(
        {
          dbglevel = level;
          quit("boom");
        },
        testing::ExitedWithCode(1), "boom");
    bool inlog = readlog().find("Något gick fel!\nboom\n") != std::string::npos;
    EXPECT_EQ(inlog, level == 1) << "level " << level;
  }
}

// At depth 5 quit returns without printing. Resetting the depth lets the final quit end the child
// with code 0.
TEST(Quit, NestedBeyondFiveReturns) {
  EXPECT_EXIT(
      {
        quitdepth = 5;
        quit("ignored");
        fputs("carried on", stderr);
        quitdepth = 0;
        quit("");
      },
      testing::ExitedWithCode(0), "^carried on$");
}

TEST(Quit, ConditionalForms) {
  // These run in the test process itself, so a zero condition must simply return.
  quitif(0, "never");
  failif(0, "%s", "never");
  EXPECT_EXIT(failif(1, "bad %s %d", "unr", 7), testing::ExitedWithCode(1), "bad unr 7");
  EXPECT_EXIT(quitif(1, "u2c: bad unr"), testing::ExitedWithCode(1), "u2c: bad unr");
  // A failed check never carries on, not even where quit returns.
  EXPECT_EXIT(
      {
        quitdepth = 5;
        quitif(1, "ignored");
        fputs("carried on", stderr);
      },
      testing::KilledBySignal(SIGABRT), "^$");
}

TEST(Log, LevelsFilter) {
  struct {
    int level;
    const char *expect;
  } cases[] = {{0, "a"}, {1, "ab"}, {2, "abc"}, {3, "abcd"}};
  for (auto &c : cases) {
    dbgreset();
    dbglevel = c.level;
    dbgprintf0("a");
    dbgprintf("b");
    dbgprintf2("c");
    dbgprintf3("d");
    EXPECT_EQ(readlog(), c.expect) << "level " << c.level;
  }
  // The loop leaves the level at 3; dbgprintf in the tests below needs at least 1.
  dbglevel = 1;
}

TEST(Log, LongLineCutAt4999) {
  dbgreset();
  std::string big(6000, 'q');
  dbgprintf("%s", big.c_str());
  EXPECT_EQ(readlog(), std::string(4999, 'q'));
}

TEST(Log, UnwritableLogReportsAndGoesOn) {
  // A directory in the log's place cannot be opened for appending.
  dbgreset();
  ASSERT_EQ(system("mkdir log.txt"), 0);
  testing::internal::CaptureStderr();
  dbgprintf("lost\n");
  std::string err = testing::internal::GetCapturedStderr();
  // Removed again so that the log can be opened as a plain file afterwards.
  ASSERT_EQ(system("rmdir log.txt"), 0);
  EXPECT_EQ(err, "error opening dbg-file\n");
}
