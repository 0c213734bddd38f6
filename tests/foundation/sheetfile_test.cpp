/*
 * Tests the sprite sheet format from both ends: sheets are assembled by the writer, passed through
 * the whole-sheet check, then decoded or queried. An entry holds its pixels either unpacked, as
 * plain 565 values, or packed, as runs that each skip ahead and then write some pixels. Damaged
 * copies of a valid sheet show what the check must refuse, and the death tests show which misuse
 * ends the program. The last part covers the sheet files found by number, which need initsprites
 * to be called first and are loaded on first use.
 */
#include "foundation/sheetfile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/binio.h"
#include "foundation/files.h"
#include "foundation/sprfiles.h"
#include "tests/fuzz/sheetfuzz.h"
#include "tests/support/fuzzcorpus.h"

using Rgba = std::array<int32_t, 4>;
// These are 565 colours: five bits of red, six of green, five of blue. Full red decodes to 31 * 8
// = 248 and full green to 63 * 4 = 252.
static const uint16_t RED = 0xf800, GREEN = 0x07e0, MAGENTA = 0xf81f;

// Decodes the whole entry at its own size and picks one pixel, so a case can name a position
// without knowing the layout of the data. x and y must lie inside the entry.
static Rgba decodedat(const std::vector<uint8_t> &sheet, int32_t nr, int32_t x, int32_t y) {
  const int32_t w = sprwidth(sheet.data(), nr), h = sprheight(sheet.data(), nr);
  std::vector<uint8_t> rgba((size_t)w * h * 4);
  dss(sheet.data(), nr, rgba.data(), w, h);
  const uint8_t *p = &rgba[((size_t)y * w + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

static int32_t visible(const std::vector<uint8_t> &sheet, int32_t nr) {
  const int32_t w = sprwidth(sheet.data(), nr), h = sprheight(sheet.data(), nr);
  std::vector<uint8_t> rgba((size_t)w * h * 4);
  dss(sheet.data(), nr, rgba.data(), w, h);
  int32_t n = 0;
  // Counts every pixel whose alpha is not 0, so half-transparent shadow counts as shown.
  for (size_t i = 0; i < rgba.size(); i += 4) n += rgba[i + 3] != 0;
  return n;
}

// Each run is a skip, a count and its pixels. The count is one less than the number of pixels: 0
// goes with one pixel and 3 with four, while 65535 stands for none.
static sheetentry packed(int32_t w, int32_t h, std::vector<sheetrun> runs) {
  sheetentry e;
  e.w = w;
  e.h = h;
  e.runs = std::move(runs);
  return e;
}

// The decoding cases of the format, each one entry written by the writer and
// one pixel looked at, with the number of pixels the entry shows in all.
TEST(SheetFile, DecodesTheFormatsCases) {
  sheetentry big;  // width and height bytes 0
  big.unpacked.assign(256 * 256, 0);
  // Marks the last pixel of 256 x 256, which is reached only if both zero bytes are taken as 256.
  big.unpacked[255 * 256 + 255] = GREEN;
  sheetentry shadow;
  shadow.w = 2;
  shadow.h = 1;
  shadow.unpacked = {MAGENTA, 0};
  struct Case {
    const char *what;
    sheetentry entry;
    int32_t x, y;
    Rgba want;
    int32_t shown;
  } cases[] = {
      {"width byte 0 is 256", big, 255, 255, {0, 252, 0, 255}, 1},
      {"k 800 moves one row down", packed(20, 4, {{2, 0, {RED}}, {800, 0, {GREEN}}}), 3, 1, {0, 252, 0, 255}, 2},
      {"k 790 moves one row down and 10 left", packed(20, 4, {{14, 0, {RED}}, {790, 0, {GREEN}}}), 5, 1,
       {0, 252, 0, 255}, 2},
      {"count 65535 writes nothing but moves", packed(20, 4, {{5, 65535, {}}, {0, 0, {RED}}}), 5, 0,
       {248, 0, 0, 255}, 1},
      {"magenta decodes to shadow", shadow, 0, 0, {0, 0, 0, 128}, 1},
      {"0 decodes to transparent black", shadow, 1, 0, {0, 0, 0, 0}, 1},
      {"pixels past the right edge are skipped", packed(4, 2, {{2, 3, {RED, RED, RED, GREEN}}}), 3, 0,
       {248, 0, 0, 255}, 2},
  };
  for (const Case &c : cases) {
    // The same pixels must come out of each version of the format.
    for (int32_t version : {1, 2, 3}) {
      const std::vector<uint8_t> sheet = writesheet(version, {c.entry});
      ASSERT_TRUE(checksheet(sheet.data(), (int64_t)sheet.size(), nullptr)) << c.what;
      EXPECT_EQ(decodedat(sheet, 0, c.x, c.y), c.want) << c.what << ", version " << version;
      EXPECT_EQ(visible(sheet, 0), c.shown) << c.what << ", version " << version;
    }
  }
}

TEST(SheetFile, BlankAndNamesAnswerAsTheFormatSays) {
  sheetentry none;
  none.w = 3;
  none.h = 3;
  sheetentry shadowonly = packed(3, 3, {{1, 0, {MAGENTA}}});
  sheetentry one = packed(3, 3, {{2, 0, {RED}}});
  sheetentry zeros;
  zeros.w = 2;
  zeros.h = 1;
  zeros.unpacked = {0, 0};
  // Blankness goes by what the entry holds: no data, nothing but shadow, and unpacked zeros all
  // count as blank, while one coloured pixel is enough to make an entry not blank.
  const std::vector<uint8_t> v2 = writesheet(2, {none, shadowonly, one, zeros});
  EXPECT_EQ(ISB(v2.data(), 0), 1);  // no data at all
  EXPECT_EQ(ISB(v2.data(), 1), 1);  // shadow pixels count as blank
  EXPECT_EQ(ISB(v2.data(), 2), 0);
  EXPECT_EQ(ISB(v2.data(), 3), 1);
  // Without a name table both lookups answer -1.
  EXPECT_EQ(ST(v2.data(), "men"), -1);
  EXPECT_EQ(STBN(v2.data(), 1), -1);

  // The name numbers 7, 40 and 9 exceed the sheet's two entries and the check still passes, so a
  // number found by name is not bound by the entry count.
  const std::vector<uint8_t> v3 = writesheet(3, {none, one}, {{7, "men"}, {40, "ships"}, {9, "men"}});
  ASSERT_TRUE(checksheet(v3.data(), (int64_t)v3.size(), nullptr));
  EXPECT_EQ(ST(v3.data(), "men"), 7);  // the first record of the name
  EXPECT_EQ(ST(v3.data(), "ships"), 40);
  EXPECT_EQ(ST(v3.data(), "Ships"), -1);
  // Record 0 answers 0 and is not one of the names passed in; those start at index 1, in the order
  // given.
  EXPECT_EQ(STBN(v3.data(), 0), 0);
  EXPECT_EQ(STBN(v3.data(), 2), 40);
  EXPECT_EQ(STBN(v3.data(), 3), 9);
  EXPECT_EQ(STBN(v3.data(), 4), -1);
}

TEST(SheetFile, SinglePixelsReadClampedAndWriteIntoUnpackedData) {
  sheetentry u;
  u.w = 3;
  u.h = 2;
  u.flags = 1;
  u.unpacked = {1, 2, 3, 4, 5, 6};
  std::vector<uint8_t> sheet = writesheet(2, {u, packed(3, 2, {{1, 0, {RED}}, {800, 0, {MAGENTA}}})});
  EXPECT_EQ(sprflags(sheet.data(), 0), 1);
  EXPECT_EQ(GSP(sheet.data(), 0, 2, 1), 6);
  // x = 9 becomes 2 and y = -4 becomes 0, which is the third pixel of the first row.
  EXPECT_EQ(GSP(sheet.data(), 0, 9, -4), 3);  // clamped into the picture
  // A packed entry can be read pixel by pixel as well; only writing needs unpacked data.
  EXPECT_EQ(GSP(sheet.data(), 1, 1, 0), RED);
  EXPECT_EQ(GSP(sheet.data(), 1, 1, 1), 0);  // shadow gives 0
  EXPECT_EQ(GSP(sheet.data(), 1, 0, 0), 0);
  PSP(sheet.data(), 0, 1, 1, 0xabcd);
  EXPECT_EQ(GSP(sheet.data(), 0, 1, 1), 0xabcd);
  forgetsheetscratch(sheet.data());

  // An image written into the entry reads back as its 565 colours, alpha 0 as 0.
  const uint8_t img[6 * 4] = {248, 0, 0, 255, 0, 252, 0, 255, 9, 9, 9, 0,
                              0, 0, 248, 255, 255, 255, 255, 255, 16, 32, 64, 1};
  // Writes a full 3 x 2 picture over the entry's unpacked pixels. The third pixel has a colour but
  // alpha 0 and becomes 0, while alpha 1 on the last one is enough to keep its colour.
  RGBA2S(img, sheet.data(), 0);
  std::vector<uint16_t> got;
  for (int32_t y = 0; y < 2; y++)
    for (int32_t x = 0; x < 3; x++) got.push_back(GSP(sheet.data(), 0, x, y));
  EXPECT_EQ(got, (std::vector<uint16_t>{RED, GREEN, 0, 0x001f, 0xffff, rgbato565(16, 32, 64)}));
}

// Written, read back field by field and written again, a sheet keeps its bytes.
TEST(SheetFile, WriterAndReaderAgreeFieldForField) {
  sheetentry a, b;
  a.w = 2;
  a.h = 2;
  a.flags = 1;
  a.unpacked = {RED, 0, GREEN, MAGENTA};
  // Width byte 0 means 256, so this entry is one row of 256 pixels.
  b.w = 0;
  b.h = 1;
  b.unpacked.assign(256, 0x1111);
  for (int32_t version : {1, 2, 3}) {
    const std::vector<uint8_t> first = writesheet(version, {a, b}, {{1, "b"}});
    std::vector<sheetentry> back;
    std::vector<sheetname> names;
    for (int32_t i = 0; i < sfs(first.data()); i++) {
      int32_t w, h, flags;
      uint32_t uoff, poff;
      ASSERT_TRUE(sprmeta(first.data(), i, &w, &h, &flags, &uoff, &poff));
      sheetentry e;
      // sprmeta reports the real size, and masking turns 256 back into the byte 0 that the writer
      // expects.
      e.w = w & 255;
      e.h = h & 255;
      e.flags = flags;
      // Pixels are stored high byte first in the file, on any host.
      for (int32_t k = 0; k < w * h; k++) e.unpacked.push_back((uint16_t)(first[uoff + 2 * k] << 8 | first[uoff + 2 * k + 1]));
      back.push_back(e);
    }
    // Reading starts at 1 because record 0 is not one the test supplied, and ends at the first -1.
    // The text can be given as "b" because that is the only name written.
    for (int32_t k = 1; STBN(first.data(), k) >= 0; k++) names.push_back({STBN(first.data(), k), "b"});
    EXPECT_EQ(writesheet(version, back, names), first) << "version " << version;
  }
}

// The whole-sheet check: every field that points into the file is refused when
// it points past the end, so no decoder reads or writes outside it.
TEST(SheetFile, CheckRefusesEverySheetThatReachesPastItsEnd) {
  sheetentry u;
  u.w = 4;
  u.h = 4;
  u.unpacked.assign(16, RED);
  const std::vector<uint8_t> good =
      writesheet(3, {u, packed(4, 4, {{0, 1, {RED, RED}}, {3, 65535, {}}, {800, 0, {GREEN}}})}, {{1, "x"}});
  const char *why = "";
  ASSERT_TRUE(checksheet(good.data(), (int64_t)good.size(), &why)) << why;
  // Every shorter length must fail, even one byte less, so the check cannot depend on the buffer
  // being longer than it was told.
  for (size_t n = 0; n < good.size(); n++)
    EXPECT_FALSE(checksheet(good.data(), (int64_t)n, &why)) << "cut to " << n;

  // Returns a damaged copy with value written at offset at, high byte first, and leaves the good
  // sheet untouched for the next case.
  auto broken = [&](int32_t at, uint32_t value, int32_t bytes) {
    std::vector<uint8_t> s = good;
    for (int32_t i = 0; i < bytes; i++) s[at + i] = (uint8_t)(value >> (8 * (bytes - 1 - i)));
    return s;
  };
  // The header takes 12 bytes and each entry 12 more, so with two entries the table ends at 36.
  // Within an entry the width is at byte 0, the unpacked offset at 4 and the packed offset at 8.
  const int32_t e0 = 12, e1 = 24;
  sheetentry none;
  none.w = 1;
  none.h = 1;
  // With no pixel data behind the names, cutting bytes off the end damages the name table itself.
  // The last 4 bytes close the table, and the one before them ends the name.
  const std::vector<uint8_t> named = writesheet(3, {none}, {{1, "x"}});  // the names come last
  ASSERT_TRUE(checksheet(named.data(), (int64_t)named.size(), &why)) << why;
  // Offsets are chosen to miss narrowly where possible. The 4 x 4 entry needs 32 unpacked bytes,
  // so starting 31 before the end overruns by one. Width byte 0 makes the same entry 256 wide and
  // its data 2048 bytes. Starting 4 bytes before the packed data makes the two overlap although
  // both lie inside the file.
  struct Case {
    const char *what;
    std::vector<uint8_t> sheet;
  } cases[] = {
      {"magic", broken(0, 'X', 1)},
      {"too many sprites", broken(4, 10000, 2)},
      {"entry table past the end", broken(4, 9999, 2)},
      {"unknown version", broken(6, 4, 2)},
      {"unpacked offset past the end", broken(e0 + 4, (uint32_t)good.size() - 31, 4)},
      {"unpacked data of a larger side", broken(e0 + 0, 0, 1)},
      {"unpacked data inside the entry table", broken(e0 + 4, 14, 4)},
      {"unpacked data over the names", broken(e0 + 4, 36, 4)},
      {"unpacked data over packed data", broken(e0 + 4, be32(&good[e1 + 8]) - 4, 4)},
      {"packed data inside the entry table", broken(e1 + 8, 20, 4)},
      {"packed offset past the end", broken(e1 + 8, 0xfffffff0u, 4)},
      {"more runs than the data holds", [&] {
         std::vector<uint8_t> s = good;
         // The packed data begins with its run count, so a 9 here claims more than the three runs
         // that were written.
         s[be32(&s[e1 + 8])] = 9;
         return s;
       }()},
      {"name table never closed", std::vector<uint8_t>(named.begin(), named.end() - 4)},
      {"name never closed", std::vector<uint8_t>(named.begin(), named.end() - 5)},
  };
  for (const Case &c : cases) EXPECT_FALSE(checksheet(c.sheet.data(), (int64_t)c.sheet.size(), &why)) << c.what;
}

// Each call is expected to end the program, so EXPECT_EXIT runs it in a child process and the
// sheets here stay usable. Single pixel reads and the blank test need at least version 2, although
// dss decodes version 1 as well.
TEST(SheetFileDeathTest, DecodersRefuseWhatTheFormatForbids) {
  const std::vector<uint8_t> v1 = writesheet(1, {packed(2, 2, {{0, 0, {RED}}})});
  EXPECT_EXIT(GSP(v1.data(), 0, 0, 0), testing::ExitedWithCode(1), "GSP: use filever. 2");
  EXPECT_EXIT(ISB(v1.data(), 0), testing::ExitedWithCode(1), "ISB: use filever. 2");
  std::vector<uint8_t> v2 = writesheet(2, {packed(2, 2, {{0, 0, {RED}}})});
  // The sheet has one entry, so index 1 is the first one out of range.
  EXPECT_EXIT(GSP(v2.data(), 1, 0, 0), testing::ExitedWithCode(1), "GSP: bad sprnr 1/1");
  // A packed entry has no fixed place for each pixel, so there is nothing to overwrite.
  EXPECT_EXIT(PSP(v2.data(), 0, 0, 0, 1), testing::ExitedWithCode(1), "PSP: need unpacked data");
  EXPECT_EXIT(ISB(v2.data(), -1), testing::ExitedWithCode(1), "ISB: bad sprnr");
  EXPECT_EXIT(dss(nullptr, 0, nullptr, 0, 0), testing::ExitedWithCode(1), "dss: bad spradr");
  std::vector<uint8_t> notasheet = v2;
  notasheet[0] = 'X';
  EXPECT_EXIT(GSP(notasheet.data(), 0, 0, 0), testing::ExitedWithCode(1), "GSP: bad sprite header");
  EXPECT_EXIT(ST(nullptr, "x"), testing::ExitedWithCode(1), "ST: null");
}

// The sheet files of the program: loaded once, checked whole, read by pixel.
TEST(SprFilesDeathTest, LoadsChecksAndReadsTheSheetFiles) {
  sheetentry u;
  u.w = 2;
  u.h = 1;
  u.unpacked = {0, GREEN};
  const std::vector<uint8_t> good = writesheet(2, {u, packed(2, 2, {})});
  savefile("mapstuff.trs", good.data(), (int32_t)good.size());
  std::vector<uint8_t> bad = good;
  // Losing a single byte is enough for the check made on loading to refuse the file.
  bad.resize(bad.size() - 1);
  savefile("item.trs", bad.data(), (int32_t)bad.size());
  // This has to run before initsprites, as it depends on no path having been set.
  EXPECT_EXIT(loadsprfile(1), testing::ExitedWithCode(1), "sprdatapath not set");
  initsprites(".");
  // initsprites only sets the path: file 1 is still absent here, and the pixel query on the next
  // line is what loads it.
  EXPECT_EQ(sprfile(1), nullptr);
  EXPECT_EQ(GetSpritePix(1, 0, 1, 0), GREEN);
  ASSERT_NE(sprfile(1), nullptr);
  EXPECT_EQ(SpriteIsBlank(1, 0), 0);
  EXPECT_EQ(SpriteIsBlank(1, 1), 1);
  EXPECT_EXIT(loadsprfile(2), testing::ExitedWithCode(1), "loadsprfile: ./item.trs is damaged");
  // No file was written for number 3, so this fails on opening, while number 2 opens and then
  // fails the check.
  EXPECT_EXIT(loadsprfile(3), testing::ExitedWithCode(1), "myloadmalloc: can't open");
  EXPECT_EXIT(GetSpritePix(35, 0, 0, 0), testing::ExitedWithCode(1), "ConvArmyNbr: error!");
  EXPECT_EXIT(GetSpritePix(-1, 0, 0, 0), testing::ExitedWithCode(1), "GetSpritePix, weird");
  // Afterwards sprfile answers null again, as it did before the first use, and it does so for the
  // out-of-range 35 too instead of ending the program.
  unloadsprfile(1);
  EXPECT_EQ(sprfile(1), nullptr);
  EXPECT_EQ(sprfile(35), nullptr);
  initsprites("");
}

// Every input kept in the fuzz corpus goes through the check and the decoders
// again; the named ones must pass or fail the check as their names say.
TEST(SheetFile, FuzzCorpusStillPasses) {
  EXPECT_GT(replaycorpus(ORV4_SOURCE_DIR "/tests/fuzz/corpus/sheets", sheetfuzz, "the sheet check"), 0);
}
