/*
 * Exercises reading and writing of SGI pictures and the general image loader above them. Small
 * files are built byte by byte, then either handed to the SGI reader in memory or saved and passed
 * through loadimage, and the pixels, return codes and log text are compared. Since the log is
 * shared, it is reset before each check that reads it. Pictures returned by the loaders belong to
 * the test, which releases them with myfree. The last tests cover the choice between SGI and TGA,
 * the picture kept for pixel queries, and a replay of the fuzz corpus.
 */
#include "foundation/sgi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/image.h"
#include "foundation/tga.h"
#include "tests/foundation/imagetest.h"
#include "tests/fuzz/imagefuzz.h"

// Builds a header alone, with its 16-bit fields in big-endian order. The defaults describe a valid
// picture, so a case changes only the field it wants refused.
static Bytes header(int32_t storage, int32_t w, int32_t h, int32_t ch, int32_t bpc = 1,
                    int32_t dim = 3, int32_t magic = SGIMAGIC) {
  Bytes b(SGIHEADER, 0);
  setbe16(b.data(), (uint16_t)magic);
  b[2] = (uint8_t)storage;
  b[3] = (uint8_t)bpc;
  setbe16(b.data() + 4, (uint16_t)dim);
  setbe16(b.data() + 6, (uint16_t)w);
  setbe16(b.data() + 8, (uint16_t)h);
  setbe16(b.data() + 10, (uint16_t)ch);
  return b;
}

// A run-length file whose row start table is given; the length table is zeros.
static Bytes rlefile(int32_t w, int32_t h, int32_t ch, const std::vector<uint32_t> &starts,
                     const Bytes &rows) {
  // Two tables follow the header, each with one 4-byte entry per row and channel, so row data
  // begins at SGIHEADER + 8 * starts.size(). The starts are offsets from the beginning of the
  // file.
  Bytes b = header(SGI_RLE, w, h, ch);
  b.resize(SGIHEADER + 8 * starts.size(), 0);
  for (size_t i = 0; i < starts.size(); i++) setbe32(b.data() + SGIHEADER + 4 * i, starts[i]);
  return cat(b, rows);
}

// Goes through a real file because loadimage takes a name. Each call overwrites pic.bin, and the
// caller frees the returned picture.
static uint8_t *load(const Bytes &file, int32_t *w, int32_t *h, int32_t alphamode = 0) {
  savefile("pic.bin", file.data(), (int32_t)file.size());
  return loadimage("pic.bin", w, h, alphamode);
}

// The result separates three outcomes: -1 means the data is no SGI picture, -2 means it is one
// that cannot be read, and a positive value is the channel count. Sizes are checked too: 2 x 2
// pixels in 4 channels need 16 bytes, so 15 are refused, and 31 bytes cannot hold the 32 bytes of
// row starts for 2 rows in 4 channels.
TEST(Sgi, HeaderRules) {
  struct Case {
    const char *name;
    Bytes file;
    int32_t result;
    const char *log;
  } cases[] = {
      {"511 bytes", Bytes(511, 0), -1, "Too small for sgi pic\n"},
      {"other magic", header(0, 1, 1, 3, 1, 3, 475), -1, "Not a sgi pic, 475\n"},
      {"storage 2", header(2, 1, 1, 3), -2, "sgi: unknown compression 2\n"},
      {"2 bytes a channel", header(0, 1, 1, 3, 2), -2, "sgi: bad bpc 2\n"},
      {"2 dimensions", header(0, 1, 1, 3, 1, 2), -2, "sgi: bad dim 2\n"},
      {"no rows", header(0, 1, 0, 3), -2, "sgi: empty pic\n"},
      {"2 channels", header(0, 1, 1, 2), -2, "sgi: channels 2\n"},
      {"planes short", cat(header(0, 2, 2, 4), Bytes(15, 0)), -2, "sgi: data too short\n"},
      {"row table short", cat(header(1, 2, 2, 4), Bytes(31, 0)), -2, "sgi: data too short\n"},
      {"1 x 1 verbatim", cat(header(0, 1, 1, 3), {1, 2, 3}), 3, ""},
      {"4 channels run-length", cat(header(1, 1, 1, 4), Bytes(32, 0)), 4, ""},
  };
  for (const Case &c : cases) {
    dbgreset();
    int32_t w = -7, h = -7, storage = -7;
    auto data = exactcopy(c.file);
    EXPECT_EQ(sgiheader(data.get(), (int32_t)c.file.size(), &w, &h, &storage), c.result) << c.name;
    EXPECT_EQ(readlog(), c.log) << c.name;
  }
  // A refused header must still set the size to 0 instead of leaving the caller's old values.
  int32_t w = -7, h = -7, storage = -7;
  Bytes small(100, 0);
  sgiheader(small.data(), 100, &w, &h, &storage);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST(Sgi, OnePixelGetsAlphaByTheMode) {
  struct Case {
    int32_t mode;
    Bytes rgb;
    uint8_t alpha;
  } cases[] = {{0, {1, 2, 3}, 255}, {6, {1, 2, 3}, 255}, {1, {255, 255, 255}, 0},
               {2, {30, 60, 90}, 60}, {4, {0, 1, 0}, 0}};
  for (const Case &c : cases) {
    int32_t w, h;
    uint8_t *img = load(cat(header(0, 1, 1, 3), c.rgb), &w, &h, c.mode);
    ASSERT_NE(img, nullptr) << c.mode;
    // One comparison covers both sides, as 1 * 10 + 1 is 11.
    EXPECT_EQ(w * 10 + h, 11);
    EXPECT_EQ(Bytes(img, img + 4), cat(c.rgb, {c.alpha})) << "mode " << c.mode;
    myfree(img);
  }
  // Four channels keep their alpha; mode 5 only turns them grey.
  int32_t w, h;
  // The pixel is grey already, so mode 5 must leave its colour as it is, and the 7 shows that
  // alpha comes from the file.
  uint8_t *img = load(cat(header(0, 1, 1, 4), {100, 100, 100, 7}), &w, &h, 5);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(Bytes(img, img + 4), (Bytes{100, 100, 100, 7}));
  myfree(img);
}

// w x h with runs longer than a packet, pairs and single bytes, and some
// rows equal to the one below in some channels only.
static Bytes testpicture(int32_t w, int32_t h) {
  Bytes v((size_t)w * h * 4);
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) {
      uint8_t *p = v.data() + ((size_t)y * w + x) * 4;
      // The first 200 pixels are equal, more than the 127 that one packet can hold, so the writer
      // has to split the run.
      p[0] = x < 200 ? 9 : (uint8_t)(x * 7);
      // x / 2 gives pairs of equal bytes, and y / 2 makes rows 0 and 1 equal in this channel, as
      // well as rows 2 and 3.
      p[1] = (uint8_t)((x / 2) + (y / 2) * 3);
      p[2] = (uint8_t)(x % 3 == 0 ? y : 250);
      // Only row 1 has a varying alpha, so it differs from its neighbours here while matching row
      // 0 in green.
      p[3] = (uint8_t)(y == 1 ? x : 255);
    }
  return v;
}

TEST(Sgi, SavedPicturesLoadBackUnchanged) {
  const int32_t w = 300, h = 4;
  Bytes pic = testpicture(w, h);
  for (int32_t storage : {SGI_VERBATIM, SGI_RLE}) {
    ASSERT_EQ(savesgi32(pic.data(), w, h, "p.sgi", storage), 1);
    int32_t lw, lh;
    uint8_t *img = loadimage("p.sgi", &lw, &lh, 0);
    ASSERT_NE(img, nullptr) << storage;
    EXPECT_EQ(lw, w);
    EXPECT_EQ(lh, h);
    EXPECT_TRUE(Bytes(img, img + pic.size()) == pic) << "storage " << storage;
    myfree(img);
    // sgiinfo, called directly, must give the same pixels as the loader that picks the codec.
    img = sgiinfo("p.sgi", &lw, &lh, 0);
    ASSERT_NE(img, nullptr);
    EXPECT_TRUE(Bytes(img, img + pic.size()) == pic);
    myfree(img);
  }
  EXPECT_EQ(savesgi32(pic.data(), w, h, "no/such/dir/p.sgi", SGI_RLE), -1);
  // A width of 70000 does not fit the 16-bit field of the header, and the height is 0 as well.
  EXPECT_EQ(savesgi32(pic.data(), 70000, 0, "wide.sgi", SGI_RLE), -1);
  // An unknown storage type ends the program instead of returning -1. EXPECT_EXIT runs the call in
  // a child process, so the test itself goes on.
  EXPECT_EXIT(savesgi32(pic.data(), w, h, "q.sgi", 2), testing::ExitedWithCode(1),
              "unsupported compression type");
}

TEST(Sgi, EqualRowsShareTheirData) {
  // Every row: 5, 5, 5, 1, 2 in each channel: a run of 3, a copy of 2, the zero.
  const int32_t w = 5, h = 3;
  Bytes pic;
  for (int32_t i = 0; i < h; i++)
    for (uint8_t v : {5, 5, 5, 1, 2}) pic.insert(pic.end(), {v, v, v, v});
  ASSERT_EQ(savesgi32(pic.data(), w, h, "rows.sgi", SGI_RLE), 1);
  uint8_t *f = (uint8_t *)myloadmalloc("rows.sgi");
  // The two tables take 8 bytes for each row of each of the 4 channels, hence 32 * h.
  const int32_t data = SGIHEADER + 32 * h;
  // Four blocks of 6 bytes remain: rows are shared within a channel, but the channels keep
  // separate copies even though their bytes are equal here.
  ASSERT_EQ(loadsize, data + 4 * 6);
  for (int32_t c = 0; c < 4; c++)
    for (int32_t y = 0; y < h; y++) {
      // All rows of channel c point at the same block. Starts are ordered by channel first, then
      // by row.
      EXPECT_EQ(be32(f + SGIHEADER + 4 * (c * h + y)), (uint32_t)(data + 6 * c)) << c << "," << y;
      // The length table follows the 4 * h starts, which take 16 * h bytes.
      EXPECT_EQ(be32(f + SGIHEADER + 16 * h + 4 * (c * h + y)), 6u);
    }
  // A count below 0x80 repeats the next byte, so 3, 5 is three fives. With the top bit set it
  // copies that many bytes, so 0x82 is followed by 1 and 2. A zero closes the row.
  EXPECT_EQ(Bytes(f + data, f + data + 6), (Bytes{3, 5, 0x82, 1, 2, 0}));
  myfree(f);
}

TEST(Sgi, DamagedRunLengthDataIsRefused) {
  // This is the first byte after both tables. Red and green share the valid row 2, 5, 0 there in
  // most cases, and the blue row at rows + 3 carries the damage.
  const uint32_t rows = SGIHEADER + 8 * 3;  // 1 row, 3 channels
  struct Case {
    const char *name;
    Bytes file;
    const char *log;
  } cases[] = {
      {"start past the end", rlefile(2, 1, 3, {rows, rows, 90000}, {2, 5, 0}), "SGI: bad offs\n"},
      {"negative start", rlefile(2, 1, 3, {rows, rows, 0xfffffff8u}, {2, 5, 0}), "SGI: bad offs\n"},
      {"run past the row", rlefile(2, 1, 3, {rows, rows, rows + 3}, {2, 5, 0, 3, 5, 0}), "SGI: bad run\n"},
      {"copy past the row", rlefile(2, 1, 3, {rows, rows, rows + 3}, {2, 5, 0, 0x83, 5, 6, 7, 0}),
       "SGI: bad data\n"},
      {"copy past the end", rlefile(2, 1, 3, {rows, rows, rows + 3}, {2, 5, 0, 0x82, 5}), "SGI: bad data\n"},
      {"row not closed", rlefile(2, 1, 3, {rows, rows, rows + 3}, {2, 5, 0, 1}), "SGI: bad data\n"},
  };
  for (const Case &c : cases) {
    auto data = exactcopy(c.file);
    // The buffer holds exactly the 2 x 1 picture, so a run or copy of 3 would write beyond the row
    // if it were not refused.
    Bytes dst(2 * 4);
    int32_t w, h;
    dbgreset();
    EXPECT_EQ(sgi2rgba32(data.get(), (int32_t)c.file.size(), dst.data(), 0, &w, &h), -2) << c.name;
    EXPECT_NE(readlog().find(c.log), std::string::npos) << c.name;
    EXPECT_EQ(load(c.file, &w, &h), nullptr) << c.name;
  }
  // A short row leaves the rest of it transparent black.
  Bytes shortrow = rlefile(2, 1, 3, {rows, rows, rows + 3}, {2, 5, 0, 1, 7, 0});
  // Blue holds a single 7 and is then closed, so the second pixel keeps blue 0 beside red and
  // green 5. The length table is all zeros and the picture still loads, so the rows are found by
  // their starts and end at their closing zero.
  int32_t w, h;
  uint8_t *img = load(shortrow, &w, &h, 0);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(Bytes(img, img + 8), (Bytes{5, 5, 7, 255, 5, 5, 0, 255}));
  myfree(img);
}

TEST(Sgi, PictureTooLargeForOneBlockIsRefused) {
  // 65535 x 16384 in half a megabyte: every row shares one row of data.
  const int32_t w = 65535, h = 16384;
  Bytes file = header(SGI_RLE, w, h, 3);
  // The tables alone take 8 * 3 * 16384 = 393216 bytes, while the decoded picture would need 65535
  // * 16384 * 4, almost 2^32 bytes.
  const uint32_t rows = SGIHEADER + 8 * 3 * h;
  file.resize(rows, 0);
  for (int32_t i = 0; i < 3 * h; i++) setbe32(file.data() + SGIHEADER + 4 * i, rows);
  // 516 full runs of 127 cover 65532 pixels, and the last run adds the remaining 3, so the shared
  // row is valid and only the size can cause the refusal.
  for (int32_t x = 0; x < w / 127; x++) file.insert(file.end(), {127, 1});
  file.insert(file.end(), {(uint8_t)(w % 127), 1, 0});
  dbgreset();
  int32_t lw, lh;
  EXPECT_EQ(load(file, &lw, &lh), nullptr);
  EXPECT_NE(readlog().find("picture too large w65535 h16384\n"), std::string::npos);
}

TEST(LoadImage, ChoosesTheCodecByContent) {
  int32_t w, h;
  // SGI that cannot be read: TGA is not tried.
  dbgreset();
  EXPECT_EQ(load(cat(header(0, 1, 1, 3, 2), Bytes(600, 0)), &w, &h), nullptr);
  std::string log = readlog();
  EXPECT_NE(log.find("sgi: bad bpc 2\n"), std::string::npos);
  // The TGA reader's messages begin with its name, so their absence shows that it was not called.
  EXPECT_EQ(log.find("tgainfo"), std::string::npos);
  // 20 bytes of something else: not tried as TGA either.
  dbgreset();
  EXPECT_EQ(load(Bytes(20, 7), &w, &h), nullptr);
  log = readlog();
  EXPECT_EQ(log.find("tgainfo"), std::string::npos);
  EXPECT_NE(log.find("Unsupported image format pic.bin"), std::string::npos);
  // Longer, it is tried as TGA and refused there.
  dbgreset();
  EXPECT_EQ(load(Bytes(40, 7), &w, &h), nullptr);
  log = readlog();
  EXPECT_NE(log.find("tgainfo: "), std::string::npos);
  EXPECT_TRUE(log.ends_with("tgainfo: no tga\nUnsupported image format pic.bin")) << log;
  // A TGA picture, with alpha by the mode.
  Bytes tga(TGAHEADER, 0);
  // Sets an uncompressed picture of 2 x 1 pixels at 24 bits. The low bytes of the little-endian
  // width and height are enough for such small values.
  tga[2] = TGA_RAW, tga[12] = 2, tga[14] = 1, tga[16] = 24;
  tga = cat(tga, {255, 255, 255, 3, 2, 1});
  uint8_t *img = load(tga, &w, &h, 1);
  ASSERT_NE(img, nullptr);
  // TGA stores blue first, so 3, 2, 1 loads as 1, 2, 3. Mode 1 makes the white pixel transparent
  // and leaves the other opaque.
  EXPECT_EQ(Bytes(img, img + 8), (Bytes{255, 255, 255, 0, 1, 2, 3, 255}));
  myfree(img);
  EXPECT_EXIT(loadimage("nothere.sgi", &w, &h, 0), testing::ExitedWithCode(1), "myloadmalloc: can't open nothere.sgi");
}

TEST(LoadImage, PixelQueriesKeepTheLastPicture) {
  Bytes pic = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};  // 2 x 2
  ASSERT_EQ(savesgi32(pic.data(), 2, 2, "px.sgi", SGI_VERBATIM), 1);
  int32_t r, g, b, a;
  // Pixel (1, 1) is the fourth in row order and so holds bytes 13 to 16.
  EXPECT_EQ(getimgpixel("px.sgi", 1, 1, &r, &g, &b, &a), 1);
  EXPECT_EQ((std::vector<int32_t>{r, g, b, a}), (std::vector<int32_t>{13, 14, 15, 16}));
  // Not loaded again: the file may be gone.
  remove("px.sgi");
  EXPECT_EQ(getimgpixel("px.sgi", 0, 1, &r, &g, &b, &a), 1);
  EXPECT_EQ(r, 9);
  // Outside the picture the call returns 0 and also clears all four outputs, so the 9 read before
  // does not linger.
  EXPECT_EQ(getimgpixel("px.sgi", 2, 0, &r, &g, &b, &a), 0);
  EXPECT_EQ((std::vector<int32_t>{r, g, b, a}), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(getimgpixel("px.sgi", 0, -1, &r, &g, &b, &a), 0);
  EXPECT_EQ(getimgpixel("", 0, 0, &r, &g, &b, &a), 0);
  // Another file is loaded; one that is no picture answers 0 and is not read again.
  savefile("junk.bin", "0123456789", 10);
  EXPECT_EQ(getimgpixel("junk.bin", 0, 0, &r, &g, &b, &a), 0);
  remove("junk.bin");
  // Loading a missing file would end the program, so getting an answer here shows that the failed
  // load was remembered.
  EXPECT_EQ(getimgpixel("junk.bin", 0, 0, &r, &g, &b, &a), 0);
}

// Every input kept in the fuzz corpus goes through the readers again; the
// named ones must also load, or be refused, as their names say.
TEST(LoadImage, FuzzCorpusStillPasses) {
  const std::filesystem::path dir = ORV4_SOURCE_DIR "/tests/fuzz/corpus/images";
  int32_t named = 0;
  for (const auto &entry : std::filesystem::directory_iterator(dir)) {
    const std::string path = entry.path().string(), name = entry.path().filename().string();
    Bytes file;
    // A file that cannot be loaded stays an empty input, and the readers have to cope with that
    // too.
    if (uint8_t *p = (uint8_t *)tryloadmalloc(path.c_str())) {
      file.assign(p, p + loadsize);
      myfree(p);
    }
    auto data = exactcopy(file);
    imagefuzz(data.get(), file.size());
    bool ok = name.rfind("ok_", 0) == 0, bad = name.rfind("bad_", 0) == 0;
    // Inputs without one of the two prefixes only have to get through imagefuzz.
    if (!ok && !bad) continue;
    named++;
    int32_t w, h;
    uint8_t *img = loadimage(path.c_str(), &w, &h, 0);
    EXPECT_EQ(img != nullptr, ok) << name;
    if (img) myfree(img);
  }
  // A corpus that lost its named inputs would otherwise pass without checking a single
  // expectation.
  EXPECT_GE(named, 10);
}
