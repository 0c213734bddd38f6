// The screens' icons of the misc sheet that the data tool draws: every
// season, scale, gem and magic path icon is a picture of its own, and none
// is blank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/sheetfile.h"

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

TEST(ScreenIcons, EveryIconIsAPictureOfItsOwn) {
  uint8_t *sheet = (uint8_t *)myloadmalloc(ORV4_DATADIR "/misc.trs");
  const char *why = "";
  ASSERT_EQ(checksheet(sheet, loadsize, &why), 1) << why;
  std::vector<icon> icons;
  auto take = [&](const std::string &what, int32_t nr) {
    icon i{what + " " + std::to_string(nr), sprwidth(sheet, nr), sprheight(sheet, nr), {}};
    i.rgba.resize((size_t)i.w * i.h * 4);
    dss(sheet, nr, i.rgba.data(), i.w, i.h);
    icons.push_back(i);
  };
  for (int32_t s = 0; s < 4; s++) take("season", 5 + s);
  for (int32_t sc = 0; sc < 6; sc++)
    for (int32_t v = -3; v <= 3; v++) take("scale", 33 + 7 * sc + v);
  for (int32_t g = 0; g < 9; g++) take("gem", 85 + g);
  for (int32_t p = 0; p < 9; p++) take("path", 98 + p);
  ASSERT_EQ(icons.size(), 64u);
  for (const icon &i : icons) {
    int32_t seen = 0;
    for (size_t k = 3; k < i.rgba.size(); k += 4) seen += i.rgba[k] > 0;
    EXPECT_GT(seen * 10, i.w * i.h) << i.what << " is nearly blank";
  }
  // A scale's neighbouring values differ by a tilt of the beam; anything
  // less than one pixel in a hundred is the same picture to the eye.
  for (size_t a = 0; a < icons.size(); a++)
    for (size_t b = a + 1; b < icons.size(); b++)
      EXPECT_GE(differing(icons[a], icons[b]), 10) << icons[a].what << " and " << icons[b].what;
  myfree(sheet);
}

// A nation below 100 has an emblem of its own on its flag (frames 205..299
// of the flag sheet), so that no two such flags differ by colour alone.
TEST(ScreenIcons, EveryNationsEmblemIsItsOwn) {
  uint8_t *sheet = (uint8_t *)myloadmalloc(ORV4_DATADIR "/flag.trs");
  const char *why = "";
  ASSERT_EQ(checksheet(sheet, loadsize, &why), 1) << why;
  std::vector<icon> emblems;
  for (int32_t k = 5; k < 100; k++) {
    icon i{"emblem of nation " + std::to_string(k), sprwidth(sheet, k + 200), sprheight(sheet, k + 200), {}};
    i.rgba.resize((size_t)i.w * i.h * 4);
    dss(sheet, k + 200, i.rgba.data(), i.w, i.h);
    emblems.push_back(i);
  }
  for (size_t a = 0; a < emblems.size(); a++)
    for (size_t b = a + 1; b < emblems.size(); b++)
      EXPECT_GE(differing(emblems[a], emblems[b]), 1) << emblems[a].what << " and " << emblems[b].what;
  myfree(sheet);
}

}  // namespace
