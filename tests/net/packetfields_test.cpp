// Building packets and reading the current packet, field by field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "net/packets.h"
#include "tests/net/nethelp.h"

namespace {

// Each test starts with an empty packet under construction. built() shows the bytes written so
// far, and readback() makes them the current packet, so writers and readers are checked against
// the same bytes.
class Fields : public testing::Test {
 protected:
  void SetUp() override {
    dbglevel = 1;
    dbgreset();
    tcp_init(1);
    tcp_newpacket();
  }
  void TearDown() override { tcp_deinit(); }
  static bytes built() { return bytes(tcp_packetbytes(), tcp_packetbytes() + tcp_packetlen()); }
  static void readback() {
    bytes b = built();
    tcp_usepacket(b.data(), static_cast<int32_t>(b.size()));
  }
};

struct dyncase {
  int32_t value;
  bytes wire;
};

}  // namespace

// Values from -126 to 127 take one byte. 0x81 announces two little-endian bytes and 0x80 four,
// which is why -127 and -128, whose single bytes would be these marks, need the longer form. 300
// is 0x012C, so it goes out as 81 2C 01; 32768 no longer fits a signed short and takes five bytes.
TEST_F(Fields, DynamicIntsTakeOneThreeOrFiveBytes) {
  const dyncase cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {-126, {0x82}},
      {-127, {0x81, 0x81, 0xFF}},
      {-128, {0x81, 0x80, 0xFF}},
      {300, {0x81, 0x2C, 0x01}},
      {32767, {0x81, 0xFF, 0x7F}},
      {32768, {0x80, 0x00, 0x80, 0x00, 0x00}},
      {-40000, {0x80, 0xC0, 0x63, 0xFF, 0xFF}},
  };
  for (const dyncase &c : cases) {
    tcp_newpacket();
    tcp_pdynint(c.value);
    EXPECT_EQ(built(), c.wire) << c.value;
    readback();
    EXPECT_EQ(getdynint(), c.value);
    EXPECT_EQ(tcp_readleft(), 0);
  }
}

TEST_F(Fields, SparseArraysListTheNonZeroEntries) {
  const int32_t a[4] = {0, 5, 0, -7};
  tcp_psi(a, 4);
  // Each non-zero entry is an index byte and its value, and an index of -1 closes the list: 01
  // with 5, 03 with -7, then FF.
  EXPECT_EQ(built(), bytes({0x01, 0x05, 0x00, 0x00, 0x00, 0x03, 0xF9, 0xFF, 0xFF, 0xFF, 0xFF}));
  readback();
  // Filled with nines to show that the reader also zeroes the entries the list leaves out.
  int32_t back[4] = {9, 9, 9, 9};
  tcp_gsi(back, 4);
  EXPECT_EQ(memcmp(back, a, sizeof a), 0);
  EXPECT_EQ(tcp_readleft(), 0);
  // Too small an array: index 3 is refused, its value bytes read as indices.
  readback();
  int32_t small[2] = {9, 9};
  tcp_gsi(small, 2);
  EXPECT_EQ(small[0], 0);
  EXPECT_EQ(small[1], 5);
  EXPECT_EQ(countlog("tcp_gsi, bad 3/2"), 1);
  // After index 3 is refused, the first value byte F9 is read as index -7 and refused too; the
  // next byte, FF, ends the list.
  EXPECT_EQ(countlog("tcp_gsi, bad -7/2"), 1);

  tcp_newpacket();
  const int16_t s[3] = {0, 0, -2};
  tcp_pss(s, 3);
  EXPECT_EQ(built(), bytes({0x02, 0xFE, 0xFF, 0xFF}));
  readback();
  int16_t sb[3] = {1, 1, 1};
  tcp_gss(sb, 3);
  EXPECT_EQ(memcmp(sb, s, sizeof s), 0);
}

TEST_F(Fields, SparseArrayCutOffEndsWhereThePacketEnds) {
  const bytes cut = {0x01, 0x05, 0x00};  // a value cut short, no closing -1
  // After index 1 two bytes are left where the value needs four, so a[1] becomes 0 and 05 is tried
  // as an index into four entries.
  tcp_usepacket(cut.data(), 3);
  int32_t a[4];
  tcp_gsi(a, 4);
  EXPECT_EQ(a[1], 0);
  // The cut value's bytes were taken as indices; the array ended with the packet.
  EXPECT_EQ(tcp_readleft(), 0);
  EXPECT_EQ(countlog("tcp_gsi, bad 5/4"), 1);
}

TEST_F(Fields, GetstringKeepsWhatFitsAndReadsOn) {
  const char text[] = "abcdef\0ghi";
  tcp_usepacket(text, 10);
  char dst[4];
  getstring(dst, 4);
  EXPECT_STREQ(dst, "abc");
  // Three characters and the NUL fill dst, yet reading goes on through the NUL after "abcdef", so
  // that "ghi" is next.
  EXPECT_EQ(tcp_readleft(), 3);
  EXPECT_EQ(getbyte(), 'g');
  // Without a NUL the end of the packet closes the text.
  getstring(dst, 4);
  EXPECT_STREQ(dst, "hi");
  EXPECT_EQ(countlog("*** Warning: getbyte past end\n"), 1);
}

TEST_F(Fields, ReadersPastTheEndGiveTheirDefaults) {
  const bytes three = {1, 2, 3};
  tcp_usepacket(three.data(), 3);
  EXPECT_EQ(getint(), 0);
  // A reader that lacks bytes consumes none: the three bytes are still there after getint, and the
  // last one is still there for getbyte after two failed shorts.
  EXPECT_EQ(tcp_readleft(), 3);
  EXPECT_EQ(getint2(), -1);
  EXPECT_EQ(peekshort(), 0x0201);
  EXPECT_EQ(getshort(), 0x0201);
  EXPECT_EQ(getshort2(), -1);
  EXPECT_EQ(getshort(), 0);
  EXPECT_EQ(getbyte(), 3);
  EXPECT_EQ(getbyte(), 0);
  EXPECT_EQ(getdynint(), 0);
  EXPECT_EQ(peekshort(), 0);
  EXPECT_EQ(tcp_readadvance(10), 0);
  EXPECT_EQ(tcp_readleft(), 0);
  EXPECT_EQ(countlog("*** Warning: getint past end\n"), 1);
  EXPECT_EQ(countlog("*** Warning: getint2 past end\n"), 1);
  EXPECT_EQ(countlog("*** Warning: getshort2 past end\n"), 1);
  EXPECT_EQ(countlog("*** Warning: getdynint past end\n"), 1);
}

TEST_F(Fields, NumbersTextsAndShortsRoundTrip) {
  tcp_pi(-2);
  tcp_ps(-3);
  tcp_pfixed(1.5f);
  tcp_pfixed(-2.999f);
  tcp_pfixed(1e30f);  // saturates instead of overflowing
  tcp_pfloat(0.25f);
  tcp_pstr("hi");
  const int16_t sh[5] = {4, 5, -1, 6, 7};
  tcp_pshorts(sh, 5, -1);
  bytes b = built();
  // In order: the int, the short, three fixed numbers and a float of four bytes each, "hi" with
  // its NUL, and three shorts, as the list stops after its closing -1.
  EXPECT_EQ(b.size(), 4u + 2 + 4 * 4 + 3 + 6);
  readback();
  EXPECT_EQ(getint(), -2);
  EXPECT_EQ(getshort(), -3);
  EXPECT_EQ(tcp_gfixed(), 1.5);
  // Fixed numbers are stored times 256: -2.999 gives -767.744.
  EXPECT_EQ(getint(), -767);  // truncated toward zero
  EXPECT_EQ(getint(), INT32_MAX);
  EXPECT_EQ(tcp_gfloat(), 0.25f);
  char t[10];
  getstring(t, sizeof t);
  EXPECT_STREQ(t, "hi");
  int16_t back[5] = {0, 0, 0, 9, 9};
  getshorts(back, 5, -1);
  EXPECT_EQ(back[2], -1);
  EXPECT_EQ(back[3], 9);
  EXPECT_EQ(tcp_readleft(), 0);
}

TEST_F(Fields, FilePartsCarryWhatTheFileHolds) {
  savefile("part.bin", "0123456789", 10);
  tcp_pfilepart("part.bin", 7, 100);
  putfile2("part.bin");
  readback();
  // From offset 7 a file of ten bytes has only three left, whatever count was asked for.
  EXPECT_EQ(getint(), 3);
  EXPECT_EQ(getbyte(), '7');
  tcp_readadvance(2);
  EXPECT_EQ(getfile("copy.bin"), 1);
  EXPECT_EQ(filesize("copy.bin"), 10);
  // A count beyond the packet saves nothing.
  const bytes lie = {0x00, 0x00, 0x01, 0x00, 'x'};
  // The count reads 0x00010000, or 65536 bytes, but a single byte follows.
  tcp_usepacket(lie.data(), 5);
  EXPECT_EQ(getfile("lie.bin"), 0);
  EXPECT_FALSE(fileexists("lie.bin"));
}

// The room check counts the bytes to come, not only the position.
TEST_F(Fields, BytesBeyondTheBufferStopTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        tcp_newpacket();
        tcp_sendadvance(tcp_sendroom() - 3);
        tcp_pbytes("abcdef", 6);
      },
      testing::ExitedWithCode(1), "tcp_pb: too large packet");
}

TEST_F(Fields, PasswordRequestsAreNeverDumped) {
  dbglevel = 3;
  const bytes req[] = {{7, 5, 's', 'e', 'c', 'r', 0}, {9, 5, 's', 'e', 'c', 'r', 0}, {23, 5, 0, 's', 'e', 'c', 'r', 0}};
  for (const bytes &r : req) {
    tcp_usepacket(r.data(), static_cast<int32_t>(r.size()));
    tcp_dumppacket();
  }
  EXPECT_EQ(readlog().find("73 65 63 72"), std::string::npos);
  EXPECT_EQ(countlog("Packet Len: 7\n"), 2);
  // An ordinary packet does show its bytes at this level, so the missing password bytes above are
  // not due to dumping being off.
  const bytes info = {3, 0x20, 0xab};
  tcp_usepacket(info.data(), 3);
  tcp_dumppacket();
  EXPECT_EQ(countlog(" 3 20 ab  0\n"), 1);
}
