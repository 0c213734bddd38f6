// Every input kept in the map-file fuzz corpus goes through the passes
// again; the named ones must be accepted, or refused, as their names say.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "tests/fuzz/mapfilefuzz.h"

namespace {

TEST(MapFileFuzz, CorpusStillPasses) {
  dbglevel = 0;
  const std::filesystem::path dir = ORV4_SOURCE_DIR "/tests/fuzz/corpus/mapfile";
  int32_t named = 0;
  for (const auto &entry : std::filesystem::directory_iterator(dir)) {
    const std::string path = entry.path().string(), name = entry.path().filename().string();
    std::vector<uint8_t> input;
    if (uint8_t *p = static_cast<uint8_t *>(tryloadmalloc(path.c_str()))) {
      input.assign(p, p + loadsize);
      myfree(p);
    }
    const bool ok = mapfilefuzz(input.data(), input.size());
    const bool wantok = name.rfind("ok_", 0) == 0, wantbad = name.rfind("bad_", 0) == 0;
    if (!wantok && !wantbad) continue;
    named++;
    EXPECT_EQ(ok, wantok) << name << ": " << maperror;
  }
  EXPECT_GE(named, 8);
}

}  // namespace
