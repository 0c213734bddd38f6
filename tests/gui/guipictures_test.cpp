// The data tool's font and GUI pictures: decodable, framed inside the
// corner sizes the frame styles read, and the same bytes on every run.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/heap.h"
#include "foundation/image.h"
#include "tests/gui/guifixture.h"

namespace {

std::vector<uint8_t> filebytes(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

const char *const GUIFILES[] = {"smallfont.trs",   "guiborder.tga",  "guiborder_thin.tga", "guititle.tga",
                                "guiborder_square.tga", "guiborder2.tga", "guiborder3.tga",     "guibar.tga",
                                "guibar_dark.tga", "guisbar.tga",    "guihbar.tga",        "modbanner.tga"};

}  // namespace

TEST(GuiPictures, TheSameBytesOnASecondRun) {
  const std::string cmd = "rm -rf guidata && " ORV4_DATATOOL " guidata";
  ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
  for (const char *f : GUIFILES) {
    const auto a = filebytes(std::string(ORV4_DATADIR "/") + f), b = filebytes(std::string("guidata/") + f);
    ASSERT_FALSE(a.empty()) << f;
    EXPECT_TRUE(a == b) << f;
  }
}

TEST(GuiPictures, FramesFitTheirCorners) {
  struct {
    const char *file;
    int32_t corner;  // in 1/512 of the picture
  } cases[] = {{"guiborder.tga", 15}, {"guiborder_thin.tga", 17}, {"guiborder_square.tga", 15},
               {"guiborder2.tga", 15}, {"guiborder3.tga", 15}};
  for (auto &c : cases) {
    int32_t w = 0, h = 0;
    uint8_t *px = loadimage((std::string(ORV4_DATADIR "/") + c.file).c_str(), &w, &h, 0);
    ASSERT_TRUE(px) << c.file;
    ASSERT_EQ(w, 512);
    ASSERT_EQ(h, 512);
    // Inside the inner rectangle every row is one colour across: the
    // frame's band lies within the corners, so the middle stretches.
    for (int32_t y = c.corner; y < 512 - c.corner; y += 7) {
      const uint8_t *row = px + static_cast<size_t>(y) * 512 * 4;
      for (int32_t x = c.corner; x < 512 - c.corner; x++)
        ASSERT_EQ(memcmp(row + x * 4, row + c.corner * 4, 4), 0) << c.file << " " << x << "," << y;
    }
    EXPECT_GT(px[(256 * 512 + 2) * 4 + 3], 200) << c.file << ": the frame is opaque at its edge";
    myfree(px);
  }
}
