// Every input kept in the game-file fuzz corpus goes through the readers
// again; the named ones must be accepted, or refused, as their names say.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/files.h"
#include "foundation/heap.h"
#include "tests/fuzz/gamefilefuzz.h"
#include "tests/game/unitfixture.h"

namespace {

TEST(GameFileFuzz, CorpusStillPasses) {
  emptytables();
  const std::filesystem::path dir = ORV4_SOURCE_DIR "/tests/fuzz/corpus/gamefiles";
  int32_t named = 0;
  for (const auto &entry : std::filesystem::directory_iterator(dir)) {
    const std::string path = entry.path().string(), name = entry.path().filename().string();
    std::vector<uint8_t> input;
    if (uint8_t *p = static_cast<uint8_t *>(tryloadmalloc(path.c_str()))) {
      input.assign(p, p + loadsize);
      myfree(p);
    }
    bool ok = gamefilefuzz(input.data(), input.size());
    bool wantok = name.rfind("ok_", 0) == 0, wantbad = name.rfind("bad_", 0) == 0;
    if (!wantok && !wantbad) continue;
    named++;
    EXPECT_EQ(ok, wantok) << name << ": " << gamefileerror;
  }
  EXPECT_GE(named, 6);
}

}  // namespace
