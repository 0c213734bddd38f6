// Every input kept in the fuzz corpus of the player's own files is read
// again: those named ok_... must be taken, bad_... refused, none may stop
// the program.
#include <gtest/gtest.h>

#include "tests/fuzz/userfilesfuzz.h"
#include "tests/support/fuzzcorpus.h"

namespace {

TEST(UserFilesFuzz, CorpusStillPasses) {
  userfilesfuzzsetup(1);
  EXPECT_GE(replaycorpus(ORV4_SOURCE_DIR "/tests/fuzz/corpus/userfiles", userfilesfuzz, "a file of the player"), 9);
}

}  // namespace
