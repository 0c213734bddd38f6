// The heightfield store: height queries, the arrays and the heightfield file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battleview/groundcolors.h"
#include "battleview/heightfield.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/tga.h"
#include "tests/battleview/bvfixture.h"

namespace {

using bvtest::flatfield;

class HeightField : public testing::Test {
 protected:
  // Each test starts from a level 6 x 6 field at height 0. A test that needs another size calls
  // flatfield again, which replaces it.
  void SetUp() override { flatfield(6, 6, 0.0f); }
};

// At (3.5, 3.5) the one raised cell is a corner of its square with weight 0.5 x 0.5, hence 0.25.
// At (2.5, 3) it is halfway along an edge, hence 0.5.
TEST_F(HeightField, BilinearHeightBetweenCells) {
  hfat(3, 3) = 1.0f;
  EXPECT_FLOAT_EQ(hfheight(2.5f, 3.0f), 0.5f);
  EXPECT_FLOAT_EQ(hfheight(3.0f, 3.0f), 1.0f);
  EXPECT_FLOAT_EQ(hfheight(3.5f, 3.5f), 0.25f);
}

TEST_F(HeightField, QueriesClampIntoTheField) {
  // Height 10x + y is different in every cell, so a result names the cell it came from: 44 can
  // only be (4, 4).
  for (int x = 0; x < 6; x++)
    for (int y = 0; y < 6; y++) hfat(x, y) = static_cast<float>(10 * x + y);
  EXPECT_EQ(hfheight(-5, -5), hfat(0, 0));
  // The last row and column are never reached: u = t = 0 at the clamp.
  EXPECT_EQ(hfheight(6, 6), hfat(4, 4));
  EXPECT_EQ(hfheight(100, 100), hfat(4, 4));
  // Unlike hfheight, hfcell needs no neighbour to blend with, so it clamps to the true last index
  // 5: (-3, 9) gives cell (0, 5).
  EXPECT_EQ(hfcell(-3, 9), hfat(0, 5));
  EXPECT_EQ(hfcell(9, 2), hfat(5, 2));
}

// Blending needs two cells each way. With only one column hfheight falls back on the first cell,
// and a field of no cells answers 0.
TEST_F(HeightField, FieldsNarrowerThanTwoCellsAnswerTheirFirstCell) {
  flatfield(1, 5, 3.0f);
  EXPECT_EQ(hfheight(0.5f, 2.5f), 3.0f);
  EXPECT_EQ(hfheight(-9, 99), 3.0f);
  flatfield(0, 0, 0.0f);
  hfat(0, 0) = 7.0f;  // a stale value outside the used field is never read
  EXPECT_EQ(hfheight(0, 0), 0.0f);
  EXPECT_EQ(hfcell(0, 0), 0.0f);
}

// Differences count by size, not sign: the corner lies above its neighbours and (1, 0) below two
// of its own, yet both slopes come out positive.
TEST_F(HeightField, SlopeDividesByTheNeighboursInTheField) {
  hfat(0, 0) = 12.0f;
  hfat(2, 0) = 12.0f;
  hfat(3, 3) = 12.0f;
  EXPECT_FLOAT_EQ(hfslope(0, 0), 24.0f / 2);      // corner: both neighbours lie 12 below
  EXPECT_FLOAT_EQ(hfslope(1, 0), 24.0f / 3);      // edge: (0,0) and (2,0) of three
  EXPECT_FLOAT_EQ(hfslope(3, 2), 12.0f / 4);      // inside: one of four
}

TEST_F(HeightField, MinMaxOfAnEmptyField) {
  flatfield(0, 0, 0.0f);
  float lo = 0, hi = 0;
  // With no cells to visit, the starting bounds come back unchanged, so low ends above high. The
  // zeros put in beforehand show that both outputs are written.
  hfminmax(&lo, &hi);
  EXPECT_EQ(lo, 99999.0f);
  EXPECT_EQ(hi, -99999.0f);
  flatfield(3, 3, 1.0f);
  hfat(1, 2) = -4.0f;
  hfat(2, 0) = 8.5f;
  hfminmax(&lo, &hi);
  EXPECT_EQ(lo, -4.0f);
  EXPECT_EQ(hi, 8.5f);
}

TEST_F(HeightField, ArraysFollowTheHeights) {
  hfat(2, 1) = 5.0f;
  updatehfarrays();
  // Vertices run row by row, y * hfw + x, with three floats each: x, height, y. The height grid
  // itself runs column by column.
  const float *p = hfverts + 3 * (1 * hfw + 2);
  EXPECT_EQ(p[0], 2.0f);
  EXPECT_EQ(p[1], 5.0f);
  EXPECT_EQ(p[2], 1.0f);
  EXPECT_EQ(hftexcoord[2 * (1 * hfw + 2)], 0.25f);
  for (int v = 0; v < hfw * hfh; v++) EXPECT_GT(hfnormals[3 * v + 1], 0.0f) << v;
  FHfM();
  EXPECT_EQ(hfcolors, nullptr);
  // EXPECT_EXIT runs the call in a child process, so the exit with code 1 does not end the test
  // run.
  EXPECT_EXIT(UpdateVertexArrays(), testing::ExitedWithCode(1), "UpdateVertexArrays: minne!");
  EXPECT_EXIT(UpdateTexArray(), testing::ExitedWithCode(1), "UpdateTexArray: minne!");
}

std::vector<uint8_t> filebytes(const char *path) {
  std::vector<uint8_t> b;
  FILE *f = fopen(path, "rb");
  if (!f) return b;
  for (int c; (c = fgetc(f)) != EOF;) b.push_back(static_cast<uint8_t>(c));
  fclose(f);
  return b;
}

TEST_F(HeightField, FileRoundTripKeepsHeightsAndColours) {
  flatfield(7, 5, 0.0f);
  for (int x = 0; x < 7; x++)
    for (int y = 0; y < 5; y++) hfat(x, y) = x * 1.25f - y * 0.3f;
  // The bytes wrap at 256, so i = 37 stores 259 - 256 = 3. Neighbouring bytes always differ, which
  // exposes a shifted read.
  for (int i = 0; i < 7 * 5 * 4; i++) hfcolors[i] = static_cast<uint8_t>(i * 7);
  SaveMap("hf1.bin");
  // Columns lie 1024 floats apart whatever the field's height, so the copy takes seven whole
  // columns and is indexed below as (x << 10) + y.
  std::vector<float> heights(hfield, hfield + HFMAX * 7);
  std::vector<uint8_t> colours(hfcolors, hfcolors + 140);
  // A different size and height, and a shadow flag set by hand, make sure that what is checked
  // next came from LoadMap.
  flatfield(2, 2, 9.0f);
  shadevalid = 1;
  LoadMap("hf1.bin");
  EXPECT_EQ(hfw, 7);
  EXPECT_EQ(hfh, 5);
  EXPECT_EQ(shadevalid, 0);
  for (int x = 0; x < 7; x++)
    for (int y = 0; y < 5; y++) EXPECT_EQ(hfat(x, y), heights[(x << 10) + y]);
  EXPECT_EQ(std::vector<uint8_t>(hfcolors, hfcolors + 140), colours);
  EXPECT_EQ(hfverts[3 * (2 * 7 + 3) + 1], hfat(3, 2));
  SaveMap("hf2.bin");
  EXPECT_EQ(filebytes("hf1.bin"), filebytes("hf2.bin"));
  // Two int32 sizes, then 35 float heights and 35 four-byte colours: 288 bytes. This also rules
  // out two unreadable files, which filebytes would return as equal empty vectors.
  EXPECT_EQ(filebytes("hf1.bin").size(), 8u + 35 * 4 + 35 * 4);
}

void writefile(const char *path, const std::vector<uint8_t> &b) {
  FILE *f = fopen(path, "wb");
  fwrite(b.data(), 1, b.size(), f);
  fclose(f);
}

TEST_F(HeightField, FileSizesOutsideTheGridAreRefused) {
  // Sizes are little-endian, width first: 01 04 00 00 is 0x401 = 1025, one more than the grid's
  // 1024. The next file has height -1; 0 x 0 is accepted.
  writefile("hfwide.bin", {0x01, 0x04, 0, 0, 1, 0, 0, 0});  // 1025 x 1
  EXPECT_EXIT(LoadMap("hfwide.bin"), testing::ExitedWithCode(1), "GetHfield, bad size");
  writefile("hfneg.bin", {1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff});
  EXPECT_EXIT(LoadMap("hfneg.bin"), testing::ExitedWithCode(1), "GetHfield, bad size");
  writefile("hfempty.bin", {0, 0, 0, 0, 0, 0, 0, 0});
  LoadMap("hfempty.bin");
  EXPECT_EQ(hfw, 0);
  EXPECT_EQ(hfh, 0);
}

TEST_F(HeightField, ShortFilesReadAsZeros) {
  // 2 x 2 with one height and no colours; a non-finite height becomes 0.
  writefile("hfshort.bin", {2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0xc0, 0x7f, 0, 0, 0x80, 0x3f});
  // After the sizes come a NaN and 1.0. The 1.0 lands in (0, 1), so y runs fastest in the file,
  // and (1, 0) is the first height cut off.
  LoadMap("hfshort.bin");
  EXPECT_EQ(hfat(0, 0), 0.0f);
  EXPECT_EQ(hfat(0, 1), 1.0f);
  EXPECT_EQ(hfat(1, 0), 0.0f);
  for (int i = 0; i < 16; i++) EXPECT_EQ(hfcolors[i], 0) << i;
}

TEST_F(HeightField, HeightImageLoadsBackAsHeights) {
  flatfield(32, 16, 0.0f);
  for (int x = 0; x < 32; x++)
    for (int y = 0; y < 16; y++) hfat(x, y) = static_cast<float>(x + 2 * y);
  ASSERT_EQ(heightimage("hf.tga", 100.0f), 1);
  flatfield(4, 4, 0.0f);
  // The picture keeps h x 255 / top twice and the fraction in 1/256; reading
  // counts the fraction at half weight, so heights come back within half a step.
  const float scale = 100.0f * 256 / 255;
  ASSERT_EQ(lhf("hf.tga", scale), 1);
  EXPECT_EQ(hfw, 32);
  EXPECT_EQ(hfh, 16);
  // One step of v is 100 / 255, about 0.392 in height. Losing half of the fraction costs at most
  // about 0.197, just inside the 0.2 allowed.
  for (int x = 0; x < 32; x++)
    for (int y = 0; y < 16; y++) EXPECT_NEAR(hfat(x, y), x + 2 * y, 0.2) << x << "," << y;
  // Height 2: v = 5.1, bytes 5, 5 and 25.
  EXPECT_FLOAT_EQ(hfat(0, 1), 10 * scale / 512 + 25 * scale / 512 / 256);
  EXPECT_EQ(hfcolors[3], 255);
  EXPECT_EQ(lhf("nosuchpicture.tga", 1.0f), 0);
}

TEST_F(HeightField, PictureSidesAreCutToSixteens) {
  std::vector<uint8_t> rgb(40 * 20 * 3, 10);
  ASSERT_EQ(savetga24(rgb.data(), 40, 20, "hf40.tga"), 1);
  // A scale of 512 makes the factor scale / 512 equal to 1, so bytes 10, 10, 10 read as 10 + 10 +
  // 10 / 256.
  ASSERT_EQ(lhf("hf40.tga", 512.0f), 1);
  EXPECT_EQ(hfw, 32);
  EXPECT_EQ(hfh, 16);
  EXPECT_FLOAT_EQ(hfat(5, 5), 20.0f + 10.0f / 256);
}

}  // namespace
