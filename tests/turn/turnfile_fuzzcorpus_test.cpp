// Every input kept in the turn-file fuzz corpus is loaded again as a nation's
// turn: those named ok_... must load, bad_... be refused, none may stop the
// program.
#include <gtest/gtest.h>

#include "game/files_header.h"
#include "tests/fuzz/turnfilefuzz.h"
#include "tests/support/fuzzcorpus.h"

namespace {

TEST(TurnFileFuzz, CorpusStillPasses) {
  turnfilefuzzsetup(1);
  EXPECT_GE(replaycorpus(ORV4_SOURCE_DIR "/tests/fuzz/corpus/turnfile", turnfilefuzz, gamefileerror), 3);
}

}  // namespace
