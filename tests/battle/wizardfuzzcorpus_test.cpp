// Every input kept in the battle casting fuzz corpus is cast again; the
// named ones must keep fatigue and purses in range.
#include <gtest/gtest.h>

#include "foundation/fatal.h"
#include "tests/fuzz/battlecastfuzz.h"
#include "tests/support/fuzzcorpus.h"

namespace {

TEST(CastFuzz, CorpusStillPasses) {
  dbglevel = 0;
  EXPECT_GE(replaycorpus(ORV4_SOURCE_DIR "/tests/fuzz/corpus/battlecast", battlecastfuzz, battlecastfuzzerror), 6);
}

}  // namespace
