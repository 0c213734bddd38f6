// Every input kept in the game-file fuzz corpus goes through the readers
// again; the named ones must be accepted, or refused, as their names say.
#include <gtest/gtest.h>

#include "game/files_header.h"
#include "tests/fuzz/gamefilefuzz.h"
#include "tests/game/unitfixture.h"
#include "tests/support/fuzzcorpus.h"

namespace {

TEST(GameFileFuzz, CorpusStillPasses) {
  emptytables();
  EXPECT_GE(replaycorpus(ORV4_SOURCE_DIR "/tests/fuzz/corpus/gamefiles", gamefilefuzz, gamefileerror), 6);
}

}  // namespace
