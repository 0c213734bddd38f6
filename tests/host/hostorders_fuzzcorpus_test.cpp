// Every input kept in the orders fuzz corpus is hosted again: those named
// ok_... must be taken, bad_... refused, and none may stop the host.
#include <gtest/gtest.h>

#include "game/files_header.h"
#include "tests/fuzz/hostordersfuzz.h"
#include "tests/support/fuzzcorpus.h"

namespace {

TEST(HostOrdersFuzz, CorpusStillPasses) {
  hostordersfuzzsetup(1);
  EXPECT_GE(replaycorpus(ORV4_SOURCE_DIR "/tests/fuzz/corpus/hostorders", hostordersfuzz, gamefileerror), 4);
}

}  // namespace
