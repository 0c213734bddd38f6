// The unit sheet holds the art package's pictures: the entries of a few
// named types decode to the package's frames, recoloured, cut and scaled.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/sheetfile.h"
#include "foundation/sprfiles.h"
#include "gamedata/monsters.h"
#include "gamedata/unitart.h"
#include "tools/datatool/datatool.h"

namespace {

std::vector<uint8_t> unitsheet() {
  char path[1024];
  snprintf(path, sizeof path, "%s/%s", ORV4_DATADIR, sprfilenames[33]);
  std::vector<uint8_t> b;
  FILE *f = fopen(path, "rb");
  if (!f) return b;
  uint8_t buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
  fclose(f);
  return b;
}

// The first type the table gives the picture.
int32_t typewith(const char *pic) {
  for (int32_t m = 1; m < UNITARTROWS && unitart[m].scale != -1; m++)
    if (unitart[m].pic && std::strcmp(unitart[m].pic, pic) == 0) return m;
  return -1;
}

// The average colour of the opaque pixels that are not team colour.
void meancolour(const uint8_t *rgba, size_t pixels, double out[3]) {
  double n = 0;
  out[0] = out[1] = out[2] = 0;
  for (size_t i = 0; i < pixels; i++) {
    const uint8_t *p = rgba + 4 * i;
    if (p[3] < 128 || dt_teamcolour(p)) continue;
    for (int32_t k = 0; k < 3; k++) out[k] += p[k];
    n++;
  }
  for (int32_t k = 0; k < 3; k++) out[k] /= n > 0 ? n : 1;
}

TEST(UnitSheet, NamedTypesDecodeToThePackagesPicturesRecoloured) {
  const std::vector<uint8_t> sheet = unitsheet();
  ASSERT_FALSE(sheet.empty());
  const char *why = "";
  ASSERT_EQ(checksheet(sheet.data(), (int64_t)sheet.size(), &why), 1) << why;
  ASSERT_GE(sfs(sheet.data()), unitartend());
  const char *const pics[] = {"human-loyalists/spearman.png", "human-loyalists/bowman.png", "human-magi/mage.png",
                              "monsters/wolf.png", "monsters/fire-dragon.png"};
  for (const char *pic : pics) {
    const int32_t m = typewith(pic);
    ASSERT_GE(m, 0) << pic << " is no type's picture";
    const int32_t slot = unitartslot(m);
    dtpic raw(1, 1), stand(1, 1), attack(1, 1);
    char rel[200];
    snprintf(rel, sizeof rel, "images/units/%s", pic);
    ASSERT_TRUE(dt_readpng(dt_art(rel), raw));
    ASSERT_TRUE(dt_unitframes(m, stand, attack));
    for (int32_t frame = 0; frame < 2; frame++) {
      const dtpic &want = frame ? attack : stand;
      const int32_t w = sprwidth(sheet.data(), slot + frame), h = sprheight(sheet.data(), slot + frame);
      ASSERT_EQ(w, want.w) << pic << " frame " << frame;
      ASSERT_EQ(h, want.h) << pic << " frame " << frame;
      std::vector<uint8_t> got((size_t)w * h * 4);
      dss(sheet.data(), slot + frame, got.data(), w, h);
      // Every pixel as the sheet's 16 bits keep it: the colour to 3 bits or
      // less, transparent where the picture is.
      int32_t wrong = 0, opaque = 0, magenta = 0;
      for (size_t i = 0; i < (size_t)w * h; i++) {
        const uint8_t *g = &got[4 * i], *e = &want.rgba[4 * i];
        if ((g[3] != 0) != (e[3] != 0)) wrong++;
        if (!e[3]) continue;
        opaque++;
        for (int32_t k = 0; k < 3; k++)
          if (std::abs(g[k] - e[k]) > 8) wrong++;
        if (dt_teamcolour(g)) magenta++;
      }
      EXPECT_EQ(wrong, 0) << pic << " frame " << frame;
      EXPECT_GT(opaque, w * h / 5) << pic << " frame " << frame;
      // A nation of a pinkish colour of its own shows shades of it.
      const uint32_t tc = unitart[m].tc;
      const bool pinkish = (tc >> 16 & 255) > (tc >> 8 & 255) && (tc & 255) > (tc >> 8 & 255);
      if (!pinkish) {
        EXPECT_EQ(magenta, 0) << pic << " frame " << frame << ": team colour left";
      }
    }
    // The standing frame is the package's picture: the same colours once the
    // team colour is left out, in a figure as high as the type's scale makes it.
    double a[3], b[3];
    meancolour(raw.rgba.data(), (size_t)raw.w * raw.h, a);
    std::vector<uint8_t> got((size_t)stand.w * stand.h * 4);
    dss(sheet.data(), slot, got.data(), stand.w, stand.h);
    meancolour(got.data(), (size_t)stand.w * stand.h, b);
    for (int32_t k = 0; k < 3; k++) EXPECT_NEAR(a[k], b[k], 12) << pic << " channel " << k;
    int32_t top = raw.h, bottom = -1;
    for (int32_t y = 0; y < raw.h; y++)
      for (int32_t x = 0; x < raw.w; x++)
        if (raw.rgba[((size_t)y * raw.w + x) * 4 + 3] >= 128) top = std::min(top, y), bottom = std::max(bottom, y);
    const double scale = std::max(unitart[m].scale / 100.0, 80.0 / (bottom - top + 1));
    EXPECT_GE(stand.h, (int32_t)((bottom - top + 1) * std::min(scale, 256.0 / (bottom - top + 1))) - 1) << pic;
  }
}

TEST(UnitSheet, TeamColourTakesTheTypesColour) {
  // A picture with team colour shows the type's colour where it was, and
  // two colours give two pictures that differ only there.
  const int32_t m = typewith("human-loyalists/spearman.png");
  ASSERT_GE(m, 0);
  dtpic raw(1, 1);
  ASSERT_TRUE(dt_readpng(dt_art("images/units/human-loyalists/spearman.png"), raw));
  int32_t tc = 0;
  for (size_t i = 0; i < raw.rgba.size(); i += 4) tc += dt_teamcolour(&raw.rgba[i]);
  ASSERT_GT(tc, 20) << "the spearman's team colour";
  dtpic red = raw, blue = raw;
  dt_recolour(red, 0xd02020);
  dt_recolour(blue, 0x2040d0);
  int32_t differ = 0, redder = 0;
  for (size_t i = 0; i < raw.rgba.size(); i += 4) {
    const bool was = dt_teamcolour(&raw.rgba[i]);
    const bool same = std::memcmp(&red.rgba[i], &blue.rgba[i], 4) == 0;
    if (!was) {
      EXPECT_TRUE(same && std::memcmp(&red.rgba[i], &raw.rgba[i], 4) == 0) << "pixel " << i / 4;
      continue;
    }
    differ += !same;
    redder += red.rgba[i] > red.rgba[i + 2] && blue.rgba[i + 2] > blue.rgba[i];
  }
  EXPECT_EQ(differ, tc);
  EXPECT_EQ(redder, tc);
}

}  // namespace
