// The screens' icons of the misc sheet that the data tool draws: every
// season, scale, gem and magic path icon is a picture of its own, and none
// is blank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/image.h"
#include "foundation/sheetfile.h"
#include "tools/datatool/datatool.h"

namespace {

struct icon {
  std::string what;
  int32_t w, h;
  std::vector<uint8_t> rgba;
};

// The share of pixels (per thousand) in which two pictures differ clearly.
int32_t differing(const icon &a, const icon &b) {
  if (a.w != b.w || a.h != b.h) return 1000;
  int32_t n = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    int32_t d = 0;
    for (int32_t k = 0; k < 4; k++) d += std::abs(a.rgba[i + k] - b.rgba[i + k]);
    n += d > 48;
  }
  return (int32_t)(n * 1000 / (a.rgba.size() / 4));
}

// Frame nr of a sprite sheet as a picture.
icon frame(const uint8_t *sheet, int32_t nr, const std::string &what) {
  icon i{what, sprwidth(sheet, nr), sprheight(sheet, nr), {}};
  i.rgba.resize((size_t)i.w * i.h * 4);
  dss(sheet, nr, i.rgba.data(), i.w, i.h);
  return i;
}

// Less than one pixel in ten is seen: a picture of nothing.
void notblank(const icon &i) {
  int32_t seen = 0;
  for (size_t k = 3; k < i.rgba.size(); k += 4) seen += i.rgba[k] > 0;
  EXPECT_GT(seen * 10, i.w * i.h) << i.what << " is nearly blank";
}

// Every two of the pictures differ in at least `least` per thousand pixels.
void alldiffer(const std::vector<icon> &pics, int32_t least) {
  for (size_t a = 0; a < pics.size(); a++)
    for (size_t b = a + 1; b < pics.size(); b++)
      EXPECT_GE(differing(pics[a], pics[b]), least) << pics[a].what << " and " << pics[b].what;
}

TEST(ScreenIcons, EveryIconIsAPictureOfItsOwn) {
  uint8_t *sheet = (uint8_t *)myloadmalloc(ORV4_DATADIR "/misc.trs");
  const char *why = "";
  ASSERT_EQ(checksheet(sheet, loadsize, &why), 1) << why;
  std::vector<icon> icons;
  auto take = [&](const std::string &what, int32_t nr) { icons.push_back(frame(sheet, nr, what + " " + std::to_string(nr))); };
  for (int32_t s = 0; s < 4; s++) take("season", 5 + s);
  for (int32_t sc = 0; sc < 6; sc++)
    for (int32_t v = -3; v <= 3; v++) take("scale", 33 + 7 * sc + v);
  for (int32_t g = 0; g < 9; g++) take("gem", 85 + g);
  for (int32_t p = 0; p < 9; p++) take("path", 98 + p);
  ASSERT_EQ(icons.size(), 64u);
  for (const icon &i : icons) notblank(i);
  // A scale's neighbouring values differ by a tilt of the beam; anything
  // less than one pixel in a hundred is the same picture to the eye.
  alldiffer(icons, 10);
  myfree(sheet);
}

// A nation below 100 has an emblem of its own on its flag (frames 205..299
// of the flag sheet), so that no two such flags differ by colour alone.
TEST(ScreenIcons, EveryNationsEmblemIsItsOwn) {
  uint8_t *sheet = (uint8_t *)myloadmalloc(ORV4_DATADIR "/flag.trs");
  const char *why = "";
  ASSERT_EQ(checksheet(sheet, loadsize, &why), 1) << why;
  std::vector<icon> emblems;
  for (int32_t k = 5; k < 100; k++) emblems.push_back(frame(sheet, k + 200, "emblem of nation " + std::to_string(k)));
  alldiffer(emblems, 1);
  myfree(sheet);
}

}  // namespace

// The GUI's box frames are the package's dialog border: each of its five
// rows (top edge) and columns (left edge) three pixels deep in the box
// frame, two in the thin one, over the box's ground; the light sub-box
// keeps its light ground for black text.
TEST(ScreenIcons, TheBoxFramesAreThePackagesBorder) {
  dtpic top(1, 1), left(1, 1);
  const std::string dir = std::string(ORV4_ARTDIR) + "/images/dialogs/";
  ASSERT_TRUE(dt_readpng(dir + "opaque-border-top.png", top));
  ASSERT_TRUE(dt_readpng(dir + "opaque-border-left.png", left));
  const auto artpixel = [](const dtpic &p, int32_t x, int32_t y) {
    const uint8_t *q = &p.rgba[((size_t)y * p.w + x) * 4];
    return std::vector<int32_t>{q[0], q[1], q[2]};
  };
  struct row {
    const char *file;
    int32_t scale;
  } rows[] = {{"guiborder.tga", 3}, {"guiborder_square.tga", 3}, {"guiborder_thin.tga", 2}, {"guiborder2.tga", 2}};
  for (const row &r : rows) {
    int32_t w = 0, h = 0;
    uint8_t *pix = tryloadimage((std::string(ORV4_DATADIR "/") + r.file).c_str(), &w, &h, 0);
    ASSERT_NE(pix, nullptr) << r.file;
    ASSERT_EQ(w, 512);
    ASSERT_EQ(h, 512);
    // The loader gives the bottom row first.
    const auto framepixel = [&](int32_t x, int32_t y) {
      const uint8_t *q = pix + ((size_t)(h - 1 - y) * w + x) * 4;
      return std::vector<int32_t>{q[0], q[1], q[2]};
    };
    for (int32_t k = 0; k < top.h; k++)
      for (int32_t d = 0; d < r.scale; d++) {
        EXPECT_EQ(framepixel(256, k * r.scale + d), artpixel(top, 0, k)) << r.file << " top row " << k;
        EXPECT_EQ(framepixel(k * r.scale + d, 256), artpixel(left, k, 0)) << r.file << " left column " << k;
      }
    const uint8_t *mid = pix + ((size_t)256 * w + 256) * 4;
    const int32_t light = (mid[0] + mid[1] + mid[2]) / 3;
    if (std::string(r.file) == "guiborder2.tga") EXPECT_GT(light, 150) << "the light sub-box's ground";
    else EXPECT_LT(light, 60) << r.file << "'s ground";
    myfree(pix);
  }
}

// The magic sites' pictures (three levels of each of the nine paths, frames
// 157..183): each one of its own and none blank.
TEST(ScreenIcons, EverySitePictureIsItsOwn) {
  uint8_t *sheet = (uint8_t *)myloadmalloc(ORV4_DATADIR "/misc.trs");
  const char *why = "";
  ASSERT_EQ(checksheet(sheet, loadsize, &why), 1) << why;
  std::vector<icon> sites;
  for (int32_t nr = 157; nr <= 183; nr++) {
    sites.push_back(frame(sheet, nr, "site picture " + std::to_string(nr)));
    notblank(sites.back());
  }
  alldiffer(sites, 50);
  myfree(sheet);
}

