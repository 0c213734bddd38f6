// Every input kept in the packet fuzz corpus goes through a receive slot and
// the readers again; the ok_ ones complete packets, the bad_ ones complete
// none of their bad frames, and none breaks a bound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/packetfuzz.h"

TEST(PacketFuzz, CorpusStillPasses) {
  const std::filesystem::path dir = ORV4_SOURCE_DIR "/tests/fuzz/corpus/packets";
  int32_t named = 0;
  for (const auto &entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    std::ifstream f(entry.path(), std::ios::binary);
    std::vector<uint8_t> input((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    int32_t packets = packetfuzz(input.data(), input.size());
    EXPECT_GE(packets, 0) << name;
    if (name.rfind("ok_", 0) == 0) {
      named++;
      EXPECT_GE(packets, 1) << name;
    } else if (name.rfind("bad_", 0) == 0) {
      named++;
      EXPECT_LE(packets, name == "bad_kind_then_frame" ? 1 : 0) << name;
    }
  }
  EXPECT_GE(named, 10);
}
