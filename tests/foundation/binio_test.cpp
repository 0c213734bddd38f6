/*
 * Pins down the byte format of the binary file routines: variable-length integers, fixed-width
 * values, arrays, sparse arrays and masked strings, along with seeking and in-memory byte order.
 * Writers run against a temporary file whose bytes are compared with literal ones, and readers run
 * on files built from literal bytes, so an error made alike on both sides still shows. Several
 * tests read on past the end, since what a reader returns there is part of its contract. Bad sizes
 * and bad strings end the process, so those cases run as death tests.
 */
#include "foundation/binio.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

// The bytes a writer puts into a fresh file.
bytes written(const std::function<void(FILE *)> &write) {
  FILE *f = tmpfile();
  write(f);
  long n = ftell(f);
  // The stream changes from writing to reading here, which C allows only after a repositioning
  // call. The length has to be taken first, while the position is still at the end.
  rewind(f);
  bytes b(n);
  if (n > 0) {
    EXPECT_EQ(fread(b.data(), 1, n, f), static_cast<size_t>(n));
  }
  fclose(f);
  return b;
}

// A file holding the given bytes, positioned at its start.
FILE *filewith(const bytes &b) {
  // The caller closes the file; a tmpfile is deleted on closing.
  FILE *f = tmpfile();
  if (!b.empty()) fwrite(b.data(), 1, b.size(), f);
  rewind(f);
  return f;
}

// Builds the expected stored form without put_string: each byte XORed with the mask, then the
// terminating NUL, which masked is the mask byte itself.
std::string masked(const std::string &s) {
  std::string m;
  for (char c : s) m += static_cast<char>(c ^ STRINGMASK);
  return m + static_cast<char>(STRINGMASK);
}

}  // namespace

// Values from -126 to 127 take one signed byte. The bytes 0x81 and 0x80 are markers for a 16-bit
// or 32-bit little-endian value to follow, so -127 and -128 cannot stand for themselves and need
// three bytes. For example 40000 is 0x9c40, too big for a signed 16-bit value, and becomes 80 40
// 9c 00 00.
TEST(Vint, EncodingsByteForByte) {
  struct {
    int32_t v;
    bytes enc;
  } cases[] = {
      {0, {0x00}},
      {127, {0x7f}},
      {-1, {0xff}},
      {-126, {0x82}},
      {-127, {0x81, 0x81, 0xff}},
      {-128, {0x81, 0x80, 0xff}},
      {128, {0x81, 0x80, 0x00}},
      {32767, {0x81, 0xff, 0x7f}},
      {-32768, {0x81, 0x00, 0x80}},
      {32768, {0x80, 0x00, 0x80, 0x00, 0x00}},
      {40000, {0x80, 0x40, 0x9c, 0x00, 0x00}},
      {-32769, {0x80, 0xff, 0x7f, 0xff, 0xff}},
      {INT_MAX, {0x80, 0xff, 0xff, 0xff, 0x7f}},
      {INT_MIN, {0x80, 0x00, 0x00, 0x00, 0x80}},
  };
  for (auto &c : cases) {
    int32_t n = 0;
    EXPECT_EQ(written([&](FILE *f) { n = putvint(c.v, f); }), c.enc) << c.v;
    EXPECT_EQ(n, static_cast<int32_t>(c.enc.size())) << c.v;
    FILE *f = filewith(c.enc);
    EXPECT_EQ(getvint(f), c.v);
    // Reaching the end here shows the decoder used up the whole encoding. The result equals that
    // of a stored -1, so the value alone does not tell the two apart.
    EXPECT_EQ(getvint(f), -1) << "end of file";
    fclose(f);
  }
}

// Only a missing first byte gives -1. Once a marker has been read, missing value bytes make the
// result 0, and the partial bytes are not used.
TEST(Vint, TruncatedForms) {
  struct {
    bytes in;
    int32_t want;
  } cases[] = {{{}, -1}, {{0x81, 0x05}, 0}, {{0x80, 1, 2, 3}, 0}};
  for (auto &c : cases) {
    FILE *f = filewith(c.in);
    EXPECT_EQ(getvint(f), c.want) << c.in.size();
    fclose(f);
  }
}

// The byte writer keeps the low eight bits, so 0x1ff is stored as ff. A fixed value takes six
// bytes, low end first: 2.5 * 65536 is 0x28000, hence 00 80 02 00 00 00.
TEST(Fixed, WritersLittleAndBigEndian) {
  struct {
    std::function<int32_t(FILE *)> put;
    bytes enc;
  } cases[] = {
      {[](FILE *f) { return putbyte(0x1ff, f); }, {0xff}},
      {[](FILE *f) { return putshort(-2, f); }, {0xfe, 0xff}},
      {[](FILE *f) { return putint(0x12345678, f); }, {0x78, 0x56, 0x34, 0x12}},
      {[](FILE *f) { return putint64(-2, f); }, {0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
      {[](FILE *f) { return putshortbe(0x1234, f); }, {0x12, 0x34}},
      {[](FILE *f) { return putintbe(0x12345678, f); }, {0x12, 0x34, 0x56, 0x78}},
      {[](FILE *f) { return putfixed(2.5f, f); }, {0x00, 0x80, 0x02, 0x00, 0x00, 0x00}},
  };
  for (auto &c : cases) {
    int32_t n = 0;
    EXPECT_EQ(written([&](FILE *f) { n = c.put(f); }), c.enc);
    EXPECT_EQ(n, static_cast<int32_t>(c.enc.size()));
  }
}

TEST(Fixed, ReadersAndTheEndOfFile) {
  FILE *f = filewith({0xff, 0xfe, 0xff, 0xfe, 0xff, 0x78, 0x56, 0x34, 0x12, 0xfe, 0xff, 0xff, 0xff,
                      0xff, 0xff, 0xff, 0xff, 0x01, 0x02, 0x03});
  EXPECT_EQ(getschar(f), -1);
  EXPECT_EQ(fgetshort(f), -2);
  EXPECT_EQ(getushort(f), 0xfffe);
  EXPECT_EQ(fgetint(f), 0x12345678);
  EXPECT_EQ(getint64(f), -2);
  // The short read yields 0 and also uses up the three bytes, which is why the next getuchar finds
  // nothing. Past the end these readers give 0, except fgetbyte, which gives -1.
  EXPECT_EQ(fgetint(f), 0) << "three bytes left";
  EXPECT_EQ(getuchar(f), 0);
  EXPECT_EQ(fgetshort(f), 0);
  EXPECT_EQ(getint64(f), 0);
  EXPECT_EQ(fgetbyte(f), -1);
  EXPECT_EQ(getschar(f), 0);
  fclose(f);
  f = filewith({0xc8});
  EXPECT_EQ(getuchar(f), 200);
  fclose(f);
}

TEST(Fixed, SixteenSixteenRoundTrip) {
  // These values survive exactly: 1/65536 is the smallest step of the fraction, and 70000 needs
  // more than 16 bits of whole part.
  for (float v : {0.0f, 2.5f, 1.0f / 65536, 1234.75f, 70000.125f}) {
    bytes b = written([&](FILE *f) { putfixed(v, f); });
    FILE *f = filewith(b);
    EXPECT_EQ(getfixed(f), v);
    fclose(f);
  }
}

TEST(Many, ElementsLittleEndianAndZeroPastEnd) {
  uint8_t b8[] = {1, 2, 3};
  uint16_t b16[] = {0x0102, 0xfffe};
  uint32_t b32[] = {0x01020304};
  uint64_t b64[] = {0x0102030405060708ull};
  EXPECT_EQ(written([&](FILE *f) { EXPECT_EQ(putmany(b8, 1, 3, f), 3); }), (bytes{1, 2, 3}));
  EXPECT_EQ(written([&](FILE *f) { EXPECT_EQ(putmany(b16, 2, 2, f), 4); }), (bytes{2, 1, 0xfe, 0xff}));
  EXPECT_EQ(written([&](FILE *f) { putmany(b32, 4, 1, f); }), (bytes{4, 3, 2, 1}));
  EXPECT_EQ(written([&](FILE *f) { putmany(b64, 8, 1, f); }), (bytes{8, 7, 6, 5, 4, 3, 2, 1}));
  // A count below 1 writes and reads nothing, whatever the size.
  EXPECT_EQ(written([&](FILE *f) { EXPECT_EQ(putmany(b8, 3, 0, f), 0); }), bytes{});
  // The null stream shows that the count is checked before the file is touched.
  getmany(b8, 3, -1, nullptr);

  FILE *f = filewith({0x34, 0x12, 0x78, 0x56, 0x9a});
  // Filled with 7 so that the zeros below must come from getmany and not from the initial
  // contents.
  uint16_t in[4] = {7, 7, 7, 7};
  getmany(in, 2, 4, f);
  EXPECT_EQ(in[0], 0x1234);
  EXPECT_EQ(in[1], 0x5678);
  EXPECT_EQ(in[2], 0) << "half an element left";
  EXPECT_EQ(in[3], 0);
  fclose(f);
}

TEST(ManyDeathTest, BadSizeStops) {
  uint8_t b[8] = {};
  EXPECT_EXIT(putmany(b, 3, 1, tmpfile()), testing::ExitedWithCode(1), "putmany: bad size");
  EXPECT_EXIT(getmany(b, 16, 1, tmpfile()), testing::ExitedWithCode(1), "getmany: bad size");
}

// Each nonzero element is stored as its index, in the variable-length form, followed by its value;
// index -1 (ff) ends the list. Index 200 therefore takes 81 c8 00. The value ff at index 3 does
// not end the list, because it stands where a value is expected.
TEST(Sparse, ByteArrays) {
  uint8_t zero[10] = {};
  EXPECT_EQ(written([&](FILE *f) { putsparse8(zero, 10, f); }), (bytes{0xff}));
  uint8_t a[300] = {};
  a[0] = 5;
  a[3] = 0xff;
  a[200] = 9;
  bytes enc = written([&](FILE *f) { putsparse8(a, 300, f); });
  EXPECT_EQ(enc, (bytes{0x00, 5, 0x03, 0xff, 0x81, 200, 0, 9, 0xff}));

  uint8_t back[300];
  memset(back, 1, sizeof back);
  FILE *f = filewith({0xff});
  getsparse8(back, 300, f);
  EXPECT_EQ(back[0], 1) << "an empty list leaves the array alone";
  fclose(f);

  memset(back, 0, sizeof back);
  f = filewith(enc);
  getsparse8(back, 300, f);
  EXPECT_EQ(memcmp(a, back, sizeof a), 0);
  fclose(f);

  // Indexes at or beyond n are skipped with their byte, other negatives carry
  // none, and a truncated stream just ends.
  uint8_t small[4] = {};
  // Read as: index 2 gets 7, index 5 is out of range and drops its 8, 0x90 is a negative index
  // without a value, index 1 gets 6, and index 3 has no value left.
  f = filewith({0x02, 7, 0x05, 8, 0x90, 0x01, 6, 0x03});
  getsparse8(small, 4, f);
  EXPECT_EQ(small[1], 6);
  EXPECT_EQ(small[2], 7);
  EXPECT_EQ(small[3], 0);
  fclose(f);
}

// Here the values are variable-length too: -300 is 0xfed4 and becomes 81 d4 fe, while 2 stays a
// single byte. The -1 at index 20 is written like the end mark and must still be read as a value.
TEST(Sparse, WideArraysRoundTrip) {
  int16_t a16[40] = {};
  a16[1] = -300;
  a16[39] = 2;
  int32_t a32[40] = {};
  a32[0] = INT_MIN;
  a32[20] = -1;
  bytes e16 = written([&](FILE *f) { putsparse16(a16, 40, f); });
  EXPECT_EQ(e16, (bytes{0x01, 0x81, 0xd4, 0xfe, 39, 2, 0xff}));
  int16_t b16[40] = {};
  FILE *f = filewith(e16);
  getsparse16(b16, 40, f);
  EXPECT_EQ(memcmp(a16, b16, sizeof a16), 0);
  fclose(f);
  int32_t b32[40] = {};
  f = filewith(written([&](FILE *g) { putsparse32(a32, 40, g); }));
  getsparse32(b32, 40, f);
  EXPECT_EQ(memcmp(a32, b32, sizeof a32), 0);
  fclose(f);
}

// The mask is part of the file format: these bytes must never change.
TEST(MaskedString, GoldenBytes) {
  EXPECT_EQ(STRINGMASK, 0xa7);
  EXPECT_EQ(written([](FILE *f) { put_string("Orv", f); }), (bytes{0xe8, 0xd5, 0xd1, 0xa7}));
  EXPECT_EQ(written([](FILE *f) { put_string("", f); }), (bytes{0xa7}));
}

TEST(MaskedString, UpToTheLimit) {
  std::string longest(MAXSTRING - 1, 'x');
  // A character above 127 checks that masking holds where char is signed.
  longest[17] = '\xe9';
  bytes enc = written([&](FILE *f) {
    put_string(longest.c_str(), f);
    put_string("next", f);
  });
  EXPECT_EQ(std::string(enc.begin(), enc.end()), masked(longest) + masked("next"));
  FILE *f = filewith(enc);
  static char buf[MAXSTRING];
  get_string(buf, f);
  EXPECT_EQ(buf, longest);
  get_string(buf, f);
  EXPECT_STREQ(buf, "next");
  fclose(f);
}

TEST(MaskedString, ShortDestination) {
  std::string text(50, 'a');
  for (int i = 0; i < 50; i++) text[i] = static_cast<char>('a' + i % 26);
  std::string stored = masked(text) + masked("z");
  FILE *f = filewith(bytes(stored.begin(), stored.end()));
  char name[10];
  // Nine characters and the NUL fit; the other 41 stored characters must still be read past, or
  // the next call would start in the middle of this text.
  get_stringn(name, f, sizeof name);
  EXPECT_STREQ(name, "abcdefghi");
  get_stringn(name, f, sizeof name);
  EXPECT_STREQ(name, "z") << "positioned after the stored NUL";
  fclose(f);
}

TEST(MaskedStringDeathTest, Limits) {
  std::string over(MAXSTRING, 'y');
  // Nothing of an overlong text reaches the file before the stop.
  EXPECT_EXIT(
      {
        FILE *f = fopen("over.bin", "wb");
        put_string(over.c_str(), f);
      },
      testing::ExitedWithCode(1), "put_string: string too long");
  // The death test ran in a child process, but the file it created is on disk and can be examined
  // here.
  FILE *f = fopen("over.bin", "rb");
  ASSERT_TRUE(f);
  EXPECT_EQ(fgetc(f), EOF);
  fclose(f);

  static char buf[MAXSTRING];
  EXPECT_EXIT(get_string(buf, filewith({'a' ^ STRINGMASK})), testing::ExitedWithCode(1),
              "getstring failed");
  EXPECT_EXIT(get_stringn(buf, filewith({'a' ^ STRINGMASK}), 10), testing::ExitedWithCode(1),
              "getstring failed");
  // Exactly MAXSTRING characters without a NUL: the reader must stop the process instead of
  // writing a terminator beyond the buffer.
  bytes nonul(MAXSTRING, 'b' ^ STRINGMASK);
  EXPECT_EXIT(get_string(buf, filewith(nonul)), testing::ExitedWithCode(1),
              "get_string: string too long");
}

TEST(Seek, RelativeToCurrentPosition) {
  FILE *f = filewith({1, 2, 3, 4, 5});
  getuchar(f);
  // One byte has been read, so this moves from offset 1 to 3. After the next read, going back 3
  // leads from 4 to 1.
  fileseek(2, f);
  EXPECT_EQ(getuchar(f), 4);
  fileseek(-3, f);
  EXPECT_EQ(getuchar(f), 2);
  fclose(f);
}

TEST(Memory, ByteOrderHelpers) {
  const uint8_t b[] = {0x12, 0x34, 0x56, 0x78};
  EXPECT_EQ(le16(b), 0x3412);
  EXPECT_EQ(le32(b), 0x78563412u);
  EXPECT_EQ(be16(b), 0x1234);
  EXPECT_EQ(be32(b), 0x12345678u);
  const uint8_t hi[] = {0xff, 0xfe, 0xfd, 0xfc};
  EXPECT_EQ(be32(hi), 0xfffefdfcu);
  EXPECT_EQ(le32(hi), 0xfcfdfeffu);
  uint8_t out[4];
  setle16(out, 0xabcd);
  EXPECT_EQ(le16(out), 0xabcd);
  setbe16(out, 0xabcd);
  EXPECT_EQ(be16(out), 0xabcd);
  setle32(out, 0x89abcdef);
  EXPECT_EQ(le32(out), 0x89abcdefu);
  setbe32(out, 0x89abcdef);
  EXPECT_EQ(be32(out), 0x89abcdefu);
  EXPECT_EQ(out[0], 0x89);
  EXPECT_EQ(swap16(0x1234), 0x3412);
  EXPECT_EQ(swap32(0x12345678), 0x78563412u);
  EXPECT_EQ(ident16(0xbeef), 0xbeef);
  EXPECT_EQ(ident32(0xdeadbeef), 0xdeadbeefu);
}
