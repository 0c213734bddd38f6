// Every input kept in the ritual fuzz corpus goes through the ritual phase again.
#include <gtest/gtest.h>

#include "tests/fuzz/ritualfuzz.h"
#include "tests/magic/magicfixture.h"
#include "tests/support/fuzzcorpus.h"

namespace {

class RitualFuzzCorpus : public MagicTest {};

TEST_F(RitualFuzzCorpus, EveryKeptInputIsCastOrPassedOver) {
  EXPECT_GE(replaycorpus(ORV4_SOURCE_DIR "/tests/fuzz/corpus/ritual", ritualfuzz, "an order the phase passed over"), 6);
}

}  // namespace
