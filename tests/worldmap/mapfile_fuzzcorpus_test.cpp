// Every input kept in the map-file fuzz corpus goes through the passes
// again; the named ones must be accepted, or refused, as their names say.
#include <gtest/gtest.h>

#include "foundation/fatal.h"
#include "tests/fuzz/mapfilefuzz.h"
#include "tests/support/fuzzcorpus.h"

namespace {

TEST(MapFileFuzz, CorpusStillPasses) {
  dbglevel = 0;
  EXPECT_GE(replaycorpus(ORV4_SOURCE_DIR "/tests/fuzz/corpus/mapfile", mapfilefuzz, maperror), 8);
}

}  // namespace
