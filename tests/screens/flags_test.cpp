// The nation flags composed into sprite sheet 8.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/sheetfile.h"
#include "foundation/sprfiles.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "gfx/sprites.h"
#include "tests/screens/mapscreens.h"
#include "worldmap/screens/flags.h"

namespace flags_test {

using Flags = MapWindowTest;
using image = std::vector<uint8_t>;

// Reads a frame of sheet 8 back as 64 x 64 pixels of four bytes, so byte i * 4 + 3 is the alpha of
// pixel i.
image frame(int32_t nr) {
  image px(64 * 64 * 4);
  dss(sprfile(8), nr, px.data(), 64, 64);
  return px;
}

// The colour a 16-bit frame keeps of a pixel.
void as565(const uint8_t *in, uint8_t out[4]) { decode565(encode565(in), out); }

TEST_F(Flags, NationColoursEmblemsAndTheFramesLeftAlone) {
  gettex(8, 201, 4);
  std::vector<image> kept;
  for (int32_t f = 0; f <= 5; f++) kept.push_back(frame(f));
  makeflags();
  for (int32_t f = 0; f <= 5; f++) EXPECT_EQ(frame(f), kept[f]) << "frame " << f;
  const image primary = frame(202), secondary = frame(203), emblem = frame(205);
  int32_t tinted = 0, bare = 0;
  // Nation k's flag is frame k + 1 and, below 100, its emblem is frame k + 200: nation 5 uses 6
  // and 205. 99 and 100 stand on either side of that limit.
  for (int32_t k : {5, 33, 99, 100, 150, 199}) {
    const image flag = frame(k + 1);
    const float *c = nationdata[k].color;
    for (int32_t i = 0; i < 64 * 64; i++) {
      const uint8_t *p = &primary[i * 4];
      // Keeps pixels where the primary layer is opaque and no other layer covers it, so the
      // expected colour follows from that layer and the nation's colour alone.
      if (p[3] == 255 && secondary[i * 4 + 3] == 0 && (k >= 100 || frame(k + 200)[i * 4 + 3] == 0)) {
        // Both steps truncate: a colour of 0.5 becomes 127, and a layer value of 200 then gives
        // 200 * 127 / 255 = 99.
        uint8_t want[4] = {static_cast<uint8_t>(p[0] * static_cast<int32_t>(c[0] * 255) / 255),
                           static_cast<uint8_t>(p[1] * static_cast<int32_t>(c[1] * 255) / 255),
                           static_cast<uint8_t>(p[2] * static_cast<int32_t>(c[2] * 255) / 255), 255},
                got[4];
        as565(want, got);
        for (int32_t ch = 0; ch < 3; ch++) ASSERT_NEAR(flag[i * 4 + ch], got[ch], 8) << "nation " << k << " pixel " << i;
        tinted++;
        // Where an emblem would stand, nations from 100 on show the colour layer.
        bare += k >= 100 && emblem[i * 4 + 3] == 255;
      }
    }
  }
  // Without a minimum count, the loop would also pass if no pixel had qualified.
  EXPECT_GT(tinted, 100);
  EXPECT_GT(bare, 10);
  // Nations below 100 wear their emblem.
  const image e5 = frame(205), f5 = frame(6);
  int32_t worn = 0;
  // Compares three bytes, leaving alpha out.
  for (int32_t i = 0; i < 64 * 64; i++)
    if (e5[i * 4 + 3] == 255) worn += memcmp(&e5[i * 4], &f5[i * 4], 3) == 0;
  EXPECT_GT(worn, 10);
}

TEST_F(Flags, ANewColourChangesTheFlagAndTheOldOneBringsItBack) {
  const int32_t k = 42;
  makeflags();
  const image before = frame(k + 1);
  // The nation table is global, so the whole row is kept and put back before the last makeflags.
  const nationrow keep = nationdata[k];
  nationdata[k].color[0] = 1, nationdata[k].color[1] = 0, nationdata[k].color[2] = 0;
  // A text-only run composes nothing.
  textonly = 1;
  makeflags();
  textonly = 0;
  EXPECT_EQ(frame(k + 1), before);
  makeflags();
  const image red = frame(k + 1);
  EXPECT_NE(red, before);
  const image primary = frame(202), secondary = frame(203), emblem = frame(k + 200);
  for (int32_t i = 0; i < 64 * 64; i++)
    if (primary[i * 4 + 3] == 255 && secondary[i * 4 + 3] == 0 && emblem[i * 4 + 3] == 0) {
      // A zero colour channel makes the product zero whatever the layer holds, so no tolerance is
      // needed here.
      EXPECT_EQ(red[i * 4 + 1], 0) << i;
      EXPECT_EQ(red[i * 4 + 2], 0) << i;
    }
  nationdata[k] = keep;
  makeflags();
  EXPECT_EQ(frame(k + 1), before);
}

}  // namespace flags_test
