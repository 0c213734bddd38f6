// Every input kept in the new-map picture fuzz corpus is taken up again as
// the map editor takes a picture: those named ok_... must give provinces,
// bad_... none, and no neighbour list may leave the map.
#include <gtest/gtest.h>

#include "tests/fuzz/mappicturefuzz.h"
#include "tests/support/fuzzcorpus.h"

namespace {

TEST(MapPictureFuzz, CorpusStillPasses) {
  mappicturefuzzsetup(1);
  EXPECT_GE(replaycorpus(ORV4_SOURCE_DIR "/tests/fuzz/corpus/mappicture", mappicturefuzz, maperror), 3);
}

}  // namespace
