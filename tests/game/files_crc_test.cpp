/*
 * Checks the 16-bit checksum of game files, first on bytes in memory, then as the two-byte trailer
 * that addcrc appends and checkcrc compares.
 */
#include "game/files_crc.h"

#include <gtest/gtest.h>

#include "foundation/random.h"
#include "tests/game/filesfixture.h"

namespace {

TEST(FileChecksum, SumOverTheRandomTable) {
  const uint8_t b[] = {1, 2, 3, 250};
  uint32_t s = 0;
  // Each table index includes the running sum, so the order of the bytes matters as well as their
  // values.
  for (uint8_t x : b) s += randtab[(x + s) & 255];
  EXPECT_EQ(calccrc(b, 4, 0), static_cast<uint16_t>(s));
  // The last argument 1 leaves out the last two bytes, the place of the trailer.
  EXPECT_EQ(calccrc(b, 4, 1), calccrc(b, 2, 0));
  EXPECT_EQ(calccrc(b, 0, 0), 0);
  // Pinned: the table and the sum are part of every file.
  EXPECT_EQ(calccrc("orders", 6, 0), 0xad70);
  EXPECT_EXIT(calccrc(nullptr, 1, 0), testing::ExitedWithCode(1), "calccrc: bad ptr");
}

TEST(FileChecksum, TrailerPassesAndAnyChangedByteFails) {
  std::vector<uint8_t> body;
  for (int i = 0; i < 60; i++) body.push_back(static_cast<uint8_t>(i * 37));
  writebytes("f.2h", body);
  uint16_t crc = addcrc("f.2h");
  std::vector<uint8_t> whole = filebytes("f.2h");
  ASSERT_EQ(whole.size(), body.size() + 2);
  // The trailer holds the low byte first.
  EXPECT_EQ(whole[60] | whole[61] << 8, crc);
  EXPECT_EQ(checkcrc("f.2h"), 1);
  for (size_t i = 0; i < whole.size(); i++) {
    SCOPED_TRACE(i);
    std::vector<uint8_t> bad = whole;
    bad[i] ^= 0x10;
    writebytes("f.2h", bad);
    EXPECT_EQ(checkcrc("f.2h"), 0);
  }
}

TEST(FileChecksum, MissingEmptyAndTinyFilesFail) {
  EXPECT_EQ(checkcrc("none.2h"), 0);
  writebytes("empty.2h", {});
  EXPECT_EQ(checkcrc("empty.2h"), 0);
  // One byte cannot hold the two-byte trailer.
  writebytes("one.2h", {0});
  EXPECT_EQ(checkcrc("one.2h"), 0);
  writebytes("two.2h", {0, 0});  // nothing before the trailer sums to 0
  EXPECT_EQ(checkcrc("two.2h"), 1);
}

}  // namespace
