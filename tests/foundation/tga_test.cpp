/*
 * Checks the TGA reader and writers on pictures built in memory and on files saved and read back.
 * header makes the fixed part of a file, tests append pixel bytes, and decode runs tgainfo for the
 * sizes before tga2rgba32 fills the pixels. The positive result of both is the TGA type, plus 3200
 * for 32-bit pictures: 2 and 10 become 3202 and 3210. Row order is the main trap, because the
 * 32-bit decoder delivers the bottom row first and the 16-bit one the top row first.
 */
#include "foundation/tga.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "tests/foundation/imagetest.h"

namespace tga_test_file {

static Bytes header(int32_t type, int32_t w, int32_t h, int32_t bits, int32_t desc = 0,
                    int32_t idlen = 0, int32_t cmap = 0) {
  Bytes b(TGAHEADER + idlen, 'i');
  // Clears only the fixed header, so the id bytes behind it keep their 'i' and would show up as
  // pixels if the reader failed to skip them.
  std::fill(b.begin(), b.begin() + TGAHEADER, 0);
  b[0] = (uint8_t)idlen;
  b[1] = (uint8_t)cmap;
  b[2] = (uint8_t)type;
  // Sizes are 16 bits wide with the low byte first.
  b[12] = (uint8_t)w, b[13] = (uint8_t)(w >> 8);
  b[14] = (uint8_t)h, b[15] = (uint8_t)(h >> 8);
  b[16] = (uint8_t)bits;
  b[17] = (uint8_t)desc;
  return b;
}

struct Decoded {
  int32_t kind, w, h;
  Bytes pix;
};
// A refused header gives a 0 x 0 buffer, and the decoder is still called to get its own result.
// The 0xee filling makes pixels that were never written stand out.
static Decoded decode(const Bytes &file, int32_t alphamode = 0) {
  std::unique_ptr<uint8_t[]> data = exactcopy(file);
  int32_t w = 0, h = 0, pos, bottomup;
  Decoded d{};
  if (tgainfo(data.get(), (int32_t)file.size(), &w, &h, &pos, &bottomup) < 0) w = h = 0;
  d.pix.assign((size_t)w * h * 4, 0xee);
  d.kind = tga2rgba32(data.get(), (int32_t)file.size(), d.pix.data(), alphamode, &d.w, &d.h);
  return d;
}

TEST(Tga, HeaderRules) {
  struct Case {
    const char *name;
    Bytes file;
    int32_t kind;
    const char *log;
  } cases[] = {
      {"17 bytes", Bytes(17, 0), -1, "tgainfo: file too short\n"},
      {"colour map", header(2, 1, 1, 24, 0, 0, 1), -1, "tgainfo: col info not supported\n"},
      {"other map type", header(2, 1, 1, 24, 0, 0, 3), -1, "tgainfo: no tga\n"},
      {"grey picture", header(3, 1, 1, 24), -1, "tgainfo: unsup tga type\n"},
      {"too wide", header(2, 30001, 2, 24), -1, "tgainfo: bad size w30001 h2\n"},
      {"16 bits", header(2, 1, 1, 16), -1, "tgainfo: not 24/32-bit\n"},
      {"raw pixels short", cat(header(2, 2, 2, 24), Bytes(11, 1)), -1, "tgainfo: pixel data too short\n"},
      {"run-length far too short", cat(header(10, 3000, 3000, 32), Bytes(100, 0xff)), -1,
       "tgainfo: pixel data too short\n"},
      {"empty picture", header(2, 0, 0, 24), 2, ""},
      {"30000 wide, one row", cat(header(2, 30000, 1, 24), Bytes(90000, 0)), 2, ""},
      {"32-bit run-length after an id", cat(header(10, 1, 1, 32, 0, 5), {0x80, 1, 2, 3, 4}), 3210, ""},
      {"32-bit raw", cat(header(2, 1, 1, 32, 40), {1, 2, 3, 4}), 3202, ""},
  };
  for (const Case &c : cases) {
    dbgreset();
    int32_t w = -7, h = -7, pos = -7, bottomup = -7;
    EXPECT_EQ(tgainfo(c.file.data(), (int32_t)c.file.size(), &w, &h, &pos, &bottomup), c.kind) << c.name;
    EXPECT_EQ(readlog(), c.log) << c.name;
    if (c.kind > 0) {
      EXPECT_EQ(pos, TGAHEADER + c.file[0]) << c.name;
    }
  }
  // The sizes are given out even when they are refused.
  Bytes wide = header(2, 30001, 2, 24);
  int32_t w, h, pos, bottomup;
  tgainfo(wide.data(), (int32_t)wide.size(), &w, &h, &pos, &bottomup);
  EXPECT_EQ(w, 30001);
  EXPECT_EQ(h, 2);
  // Bit 32 of the descriptor means the top row is stored first; the 8 beside it is the number of
  // alpha bits. So 40 gives bottomup 0 and 8 gives 1.
  Bytes top = header(2, 0, 0, 32, 40), bottom = header(2, 0, 0, 32, 8);
  tgainfo(top.data(), TGAHEADER, &w, &h, &pos, &bottomup);
  EXPECT_EQ(bottomup, 0);
  tgainfo(bottom.data(), TGAHEADER, &w, &h, &pos, &bottomup);
  EXPECT_EQ(bottomup, 1);
}

TEST(Tga, DecodesRowsAndAlpha) {
  // 2 x 2, 24 bits, stored B, G, R.
  const Bytes px = {3, 2, 1, 6, 5, 4, 9, 8, 7, 255, 255, 255};
  Decoded up = decode(cat(header(2, 2, 2, 24, 0), px));
  EXPECT_EQ(up.kind, 2);
  EXPECT_EQ(up.pix, (Bytes{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 255, 255, 255, 255}));
  // Top row stored first: it ends up as the last row.
  Decoded down = decode(cat(header(2, 2, 2, 24, 32), px));
  EXPECT_EQ(down.pix, (Bytes{7, 8, 9, 255, 255, 255, 255, 255, 1, 2, 3, 255, 4, 5, 6, 255}));
  // Alpha modes apply to 24-bit pictures.
  Decoded keyed = decode(cat(header(2, 2, 2, 24, 0), px), 1);
  // Byte 15 is the alpha of the fourth pixel, the white one, which mode 1 makes transparent. The
  // first pixel stays opaque.
  EXPECT_EQ(keyed.pix[15], 0);
  EXPECT_EQ(keyed.pix[3], 255);

  // 3 x 2, 32 bits, run-length: a run of 4 and a raw packet of 2 crossing rows.
  const Bytes rle = {0x83, 10, 20, 30, 40, 0x01, 1, 2, 3, 0, 4, 5, 6, 128};
  Decoded r = decode(cat(header(10, 3, 2, 32, 8), rle));
  EXPECT_EQ(r.kind, 3210);
  EXPECT_EQ(r.pix, (Bytes{30, 20, 10, 40, 30, 20, 10, 40, 30, 20, 10, 40,
                          30, 20, 10, 40, 3, 2, 1, 0, 6, 5, 4, 128}));
  // A 32-bit picture keeps its own alpha; mode 5 only turns it grey.
  Decoded kept = decode(cat(header(10, 3, 2, 32, 8), rle), 1);
  EXPECT_EQ(kept.pix, r.pix);
  Decoded grey = decode(cat(header(10, 3, 2, 32, 8), rle), 5);
  EXPECT_EQ(grey.pix[0], grey.pix[1]);
  // Bytes 19 and 23 are the alpha values of the last two pixels, unchanged by the grey conversion.
  EXPECT_EQ(grey.pix[19], 0);
  EXPECT_EQ(grey.pix[23], 128);

  Decoded empty = decode(header(2, 0, 0, 24));
  EXPECT_EQ(empty.kind, 2);
  EXPECT_EQ(empty.w * empty.h, 0);
}

TEST(Tga, DamagedDataIsNeverReadPastItsEnd) {
  struct Case {
    const char *name;
    Bytes file;
    int32_t kind;
  } cases[] = {
      {"raw packet runs out", cat(header(10, 2, 2, 24), {0x03, 1, 2, 3, 4, 5, 6}), -1},
      {"next packet missing", cat(header(10, 2, 2, 24), {0x81, 1, 2, 3, 0x00}), -1},
      {"half a pixel", cat(header(10, 2, 2, 24), {0x81, 1, 2, 3, 0x81, 1, 2}), -1},
      {"run past the last pixel", cat(header(10, 1, 1, 24), {0xff, 1, 2, 3}), 10},
      {"raw packet past the last pixel", cat(header(10, 1, 1, 32), {0x7f, 1, 2, 3, 4}), 3210},
  };
  for (const Case &c : cases) {
    dbgreset();
    Decoded d = decode(c.file);
    EXPECT_EQ(d.kind, c.kind) << c.name;
    if (c.kind < 0) {
      // The log must hold just this line, so the header check let the file through and the decoder
      // found the end.
      EXPECT_EQ(readlog(), "tga2rgba32: pixel data ends early\n") << c.name;
    } else {
      // Pixels are stored B, G, R, so the red value 3 comes first in the output.
      EXPECT_EQ(d.pix[0], 3) << c.name;
    }
  }
}

TEST(Tga, SavedPicturesReadBackWithTheRowsReversed) {
  const Bytes rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 12, 13, 14, 255, 15, 16, 17, 18, 19, 20, 21, 22};
  ASSERT_EQ(savetga32(rgba.data(), 3, 2, "a.tga"), 1);
  int32_t w, h;
  uint8_t *img = loadtga("a.tga", &w, &h, 0);
  ASSERT_NE(img, nullptr);
  // The savers take the top row first, while loadtga returns the bottom row first.
  EXPECT_EQ(Bytes(img, img + 24), (Bytes{12, 13, 14, 255, 15, 16, 17, 18, 19, 20, 21, 22,
                                         1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
  myfree(img);
  EXPECT_EQ(tgafileinfo("a.tga", &w, &h), 3202);
  EXPECT_EQ(w * 10 + h, 32);

  const Bytes rgb = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(savetga24(rgb.data(), 1, 2, "b.tga"), 1);
  img = loadtga("b.tga", &w, &h, 0);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(Bytes(img, img + 8), (Bytes{4, 5, 6, 255, 1, 2, 3, 255}));
  myfree(img);

  const std::vector<uint16_t> p565 = {0xf800, 0x07e0, 0x001f};
  ASSERT_EQ(savetga16(p565.data(), 3, 1, "c.tga"), 1);
  img = loadtga("c.tga", &w, &h, 0);
  ASSERT_NE(img, nullptr);
  // Five-bit colours are shifted up by 3 and six-bit green by 2, with the low bits left 0: 31
  // becomes 248 and 63 becomes 252, not 255.
  EXPECT_EQ(Bytes(img, img + 12), (Bytes{248, 0, 0, 255, 0, 252, 0, 255, 0, 0, 248, 255}));
  myfree(img);

  EXPECT_EQ(savetga32(rgba.data(), 3, 2, "no/such/dir/a.tga"), -1);
  EXPECT_EQ(savetga24(rgb.data(), 1, 2, "no/such/dir/b.tga"), -1);
  // A side the header cannot hold is refused, not written cut short.
  EXPECT_EQ(savetga32(rgba.data(), 70000, 0, "wide.tga"), -1);
  EXPECT_EQ(fileexists("wide.tga"), 0);
}

TEST(Tga, SixteenBitPictures) {
  // 2 x 2, 32 bits, bottom row first: the result starts with the top row.
  Bytes file = cat(header(2, 2, 2, 32, 8), {0, 0, 255, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 255, 0, 255});
  std::vector<uint16_t> out(4);
  int32_t w, h;
  EXPECT_EQ(tga2raw16(file.data(), (int32_t)file.size(), out.data(), &w, &h, 0, 0), 3202);
  EXPECT_EQ(out, (std::vector<uint16_t>{0x001f, 0x07e0, 0xf800, 0x0000}));
  // A last argument of 1 asks for 5-5-5 pixels: full green is 0x03e0 instead of 0x07e0 and red
  // 0x7c00 instead of 0xf800.
  EXPECT_EQ(tga2raw16(file.data(), (int32_t)file.size(), out.data(), &w, &h, 0, 1), 3202);
  EXPECT_EQ(out, (std::vector<uint16_t>{0x001f, 0x03e0, 0x7c00, 0x0000}));
  dbgreset();
  EXPECT_EQ(tga2raw16(file.data(), 17, out.data(), &w, &h, 0, 0), -1);
  EXPECT_NE(readlog().find("tga2raw16: unsupported tga type (-1)\n"), std::string::npos);

  savefile("p.tga", file.data(), (int32_t)file.size());
  uint16_t *img = loadtga16("p.tga", &w, &h, 0, 0);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img[0], 0x001f);
  myfree(img);
  // 19 bytes leave one byte of pixel data after the header.
  savefile("short.tga", file.data(), 19);
  EXPECT_EQ(loadtga16("short.tga", &w, &h, 0, 0), nullptr);

  // "tru?", the sizes and the pixels, big-endian; 5-5-5 pixels become 5-6-5.
  const std::vector<uint16_t> p555 = {0x7c00, 0x03e0};
  ASSERT_EQ(saveraw16(p555.data(), 2, 1, 1, "r.raw"), 1);
  char *raw = (char *)myloadmalloc("r.raw");
  // The length is given because the data contains NULs: 4 + 2 + 2 + 4 bytes. Green 31 of 0x03e0 is
  // doubled to 62 for the six-bit field, which gives 0x07c0.
  EXPECT_EQ(std::string(raw, (size_t)loadsize), std::string("tru?\0\2\0\1\xf8\0\x07\xc0", 12));
  myfree(raw);
  EXPECT_EQ(saveraw16(p555.data(), 2, 1, 0, "no/such/dir/r.raw"), -1);
}

TEST(Tga, MissingFileIsFatal) {
  int32_t w, h;
  EXPECT_EXIT(tgafileinfo("nothere.tga", &w, &h), testing::ExitedWithCode(1), "myloadmalloc: can't open nothere.tga");
}

}  // namespace tga_test_file
