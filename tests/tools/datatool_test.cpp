// The data tool: every shipped sheet is sound and holds what the program
// asks of it, and two runs write the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/sheetfile.h"
#include "foundation/sprfiles.h"

namespace {

std::vector<uint8_t> slurp(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void rundatatool(const std::string &dir) {
  const std::string cmd = std::string("rm -rf ") + dir + " && " ORV4_DATATOOL " " + dir;
  ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
}

const char *const PICTURES[] = {"expl_white.tga", "smoke_white.tga", "tile.tga", "orv4icon32.bmp"};

}  // namespace

// The build's own run is the first of the two.
TEST(DataTool, TwoRunsWriteTheSameBytes) {
  rundatatool("datatool_b");
  std::vector<std::string> files(sprfilenames, sprfilenames + SPRFILES);
  files.insert(files.end(), std::begin(PICTURES), std::end(PICTURES));
  size_t total = 0;
  for (const std::string &f : files) {
    const auto a = slurp(std::string(ORV4_DATADIR "/") + f), b = slurp("datatool_b/" + f);
    ASSERT_FALSE(a.empty()) << f;
    EXPECT_TRUE(a == b) << f;
    // The unit sheet holds the art package's pictures of every type.
    if (f == sprfilenames[33]) {
      EXPECT_LT(a.size(), 32u << 20) << f;
    } else {
      total += a.size();
    }
  }
  EXPECT_LT(total, 4u << 20);  // the drawn data stays small
}

TEST(DataTool, SheetsHoldWhatTheProgramAsks) {
  struct {
    int32_t file, least;
  } cases[] = {{1, 64}, {8, 300}, {27, 251}, {28, 41}, {33, 999}, {2, 203}, {10, 212}, {3, 100}, {4, 46}};
  std::vector<std::vector<uint8_t>> sheets(SPRFILES);
  for (int32_t f = 0; f < SPRFILES; f++) {
    sheets[f] = slurp(std::string(ORV4_DATADIR "/") + sprfilenames[f]);
    const char *why = "";
    ASSERT_EQ(checksheet(sheets[f].data(), (int64_t)sheets[f].size(), &why), 1) << sprfilenames[f] << why;
    EXPECT_GE(sfs(sheets[f].data()), 64) << sprfilenames[f];
  }
  for (auto &c : cases) EXPECT_GE(sfs(sheets[c.file].data()), c.least) << sprfilenames[c.file];
  // The flags that makeflags writes over have unpacked data.
  for (int32_t nr = 0; nr <= 201; nr++) {
    int32_t w, h, fl;
    uint32_t uoff, poff;
    ASSERT_EQ(sprmeta(sheets[8].data(), nr, &w, &h, &fl, &uoff, &poff), 1);
    EXPECT_TRUE(uoff != 0 && w == 64 && h == 64) << nr;
  }
  // The unit sheet is labelled; its first label comes after the plain sprites.
  const uint8_t *units = sheets[33].data();
  EXPECT_EQ(units[7], 3);
  EXPECT_GE(STBN(units, 1), 1000);
  EXPECT_EQ(ST(units, "beasts"), STBN(units, 2));
  // The weather specks and the close buttons are drawn, not blank.
  for (int32_t nr : {73, 74, 75, 223}) EXPECT_EQ(ISB(sheets[27].data(), nr), 0) << nr;
  for (int32_t nr : {35, 40}) EXPECT_EQ(ISB(sheets[28].data(), nr), 0) << nr;
}
