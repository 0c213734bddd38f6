// The colours of a generated map from its heights, the dirt, and the
// decorations drawn into the picture in their order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/random.h"
#include "game/settings.h"
#include "mapgen/colouring.h"
#include "mapgen/decorations.h"
#include "mapgen/workmap.h"
#include "tests/mapgen/rmgfixture.h"

namespace {

std::string rgbof(const uint8_t *p) {
  return std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]);
}

TEST(RmgColours, ColoursByDepthWithTheGivenPalette) {
  // Sea level 100, deep level 50: the deep sea starts 50 below the surface.
  struct {
    int32_t gcol[4];
    float height;
    const char *rgb;
  } cases[] = {
      {{170, 146, 116, 255}, 100.0f, "170 146 116"},  // exactly at sea level: ground
      {{170, 146, 116, 255}, 95.0f, "137 137 112"},   // 5 deep: halfway from shallow to sea
      {{170, 146, 116, 255}, 90.0f, "100 100 100"},   // 10 deep: the sea colour
      {{170, 146, 116, 255}, 47.5f, "75 75 75"},      // 2.5 below the deep level: halfway to the abyss
      {{170, 146, 116, 255}, 20.0f, "50 50 50"},      // the abyss
      {{255, 255, 255, 255}, 150.0f, "254 254 254"},  // never the capital marker
  };
  for (const auto &c : cases) {
    rmgmap(4, 4, c.height);
    memcpy(rmgcol, c.gcol, sizeof rmgcol);
    const int32_t sea[4] = {100, 100, 100, 255};  // shallow (175, 175, 125), abyss (50, 50, 50)
    memcpy(rmscol, sea, sizeof rmscol);
    rmgpicture(0, 0, 0, 0);
    csrand(1);
    colourmap(0);
    EXPECT_EQ(rgbof(rmgpixel(1, 1)), c.rgb) << c.height;
    EXPECT_EQ(rmgpixel(1, 1)[3], 255);
  }
  // Without options the colours are the defaults, tinted by at most 5 percent.
  rmgmap(4, 4, 150.0f);
  rmgpicture(0, 0, 0, 0);
  for (uint32_t seed = 1; seed < 40; seed++) {
    csrand(seed);
    colourmap(0);
    const uint8_t *p = rmgpixel(0, 0);
    if (lightground) {
      EXPECT_GE(p[0], 239);
    } else {
      EXPECT_GE(p[0], 135);
      EXPECT_LE(p[0], 179);
    }
  }
}

TEST(RmgColours, DirtNeedsNoise) {
  struct {
    int32_t noise;
    bool changed;
  } cases[] = {{0, false}, {15, true}, {255, true}};
  for (const auto &c : cases) {
    rmgmap(40, 40, 150.0f);
    rmgpicture(120, 120, 120, 255);
    rmmapnoise = c.noise;
    seedrandom(4);
    csrand(4);
    const int32_t before = randpos;
    dirtify(0);
    bool changed = false;
    for (int32_t y = 0; y < 40; y++)
      for (int32_t x = 0; x < 40; x++) changed |= rgbof(rmgpixel(x, y)) != "120 120 120";
    EXPECT_EQ(changed, c.changed) << c.noise;
    EXPECT_EQ(randpos != before, c.changed) << "no spot drawn without noise";
  }
}

TEST(RmgColours, SpritesSortAndDrawAcrossTheSeam) {
  rmgmap(40, 20, 150.0f);
  clearmapsprites();
  // Kind 1 after kind 0; within a kind from the bottom up, equal rows kept in order.
  const int32_t recs[][3] = {{1, 3, 1}, {2, 5, 0}, {3, 9, 0}, {4, 5, 0}, {5, 12, 1}, {6, 1, 0}};
  for (const auto &r : recs) addmapsprite(r[0], r[1], 7, 4, r[2]);
  sortmapsprites(0);
  std::string order;
  for (int32_t i = 0; i <= highmapsprite; i++) order += std::to_string(mapsprites[i].x);
  EXPECT_EQ(order, "324651");
  // A tree at x = 2 of size 10 on a map that wraps east-west is drawn at
  // X = -3 and again at X = 37; one with picture -1 is not drawn.
  for (int32_t wraps : {0, 1}) {
    rmgmap(40, 20, 150.0f);
    wrapew = wraps;
    rmgpicture(10, 10, 10, 255);
    clearmapsprites();
    addmapsprite(2, 10, 5, 10, 0);
    addmapsprite(20, 10, -1, 10, 0);
    drawsprites(0);
    // Picture 5, two rocks, fills the lower left of its square: row 7, the
    // columns 2 and 4 of the picture.
    EXPECT_NE(rgbof(rmgpixel(1, 7)), "10 10 10");
    EXPECT_EQ(rgbof(rmgpixel(39, 7)) != "10 10 10", wraps == 1);
    EXPECT_EQ(rgbof(rmgpixel(20, 7)), "10 10 10");
  }
}

}  // namespace
