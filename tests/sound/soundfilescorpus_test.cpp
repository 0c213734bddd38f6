// The kept inputs of the sound files' fuzz target, again on every run.
#include <gtest/gtest.h>

#include "tests/fuzz/soundfilesfuzz.h"
#include "tests/support/fuzzcorpus.h"

TEST(SoundFilesFuzzCorpus, CorpusStillPasses) {
  EXPECT_GE(replaycorpus(ORV4_SOURCE_DIR "/tests/fuzz/corpus/soundfiles", soundfilesfuzz, "the WAV reader's verdict"),
            8);
}
