// Every input kept in the saved-god fuzz corpus is loaded again and read as
// its screens read it: those named ok_... must load, bad_... be refused,
// none may stop the program.
#include <gtest/gtest.h>

#include "game/files_header.h"
#include "tests/fuzz/pretenderfuzz.h"
#include "tests/support/fuzzcorpus.h"

namespace {

TEST(PretenderFuzz, CorpusStillPasses) {
  pretenderfuzzsetup(1);
  EXPECT_GE(replaycorpus(ORV4_SOURCE_DIR "/tests/fuzz/corpus/pretender", pretenderfuzz, gamefileerror), 3);
}

}  // namespace
