// Every input kept in the mod fuzz corpus is executed again; the named ones
// must run clean, or be refused, as their names say.
#include <gtest/gtest.h>

#include "foundation/fatal.h"
#include "tests/fuzz/modsfuzz.h"
#include "tests/mods/modfixture.h"
#include "tests/support/fuzzcorpus.h"

namespace {

using ModFuzzCorpus = ModTest;

TEST_F(ModFuzzCorpus, CorpusStillPasses) {
  testing::internal::CaptureStderr();
  const int32_t named = replaycorpus(ORV4_SOURCE_DIR "/tests/fuzz/corpus/mods", modsfuzz, modlastrefusal);
  testing::internal::GetCapturedStderr();
  EXPECT_GE(named, 6);
}

}  // namespace
