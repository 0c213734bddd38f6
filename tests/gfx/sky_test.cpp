// The sky box's walls and pictures, and the backdrop's layout and colours.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/random.h"
#include "foundation/tga.h"
#include "gamedata/nations.h"
#include "game/runpaths.h"
#include "gfx/bgload.h"
#include "gfx/frame.h"
#include "gfx/renderstate.h"
#include "gfx/sky.h"
#include "tests/gfx/gfxfixture.h"

namespace {

TEST(SkyWalls, CutAtTheEyeHeight) {
  const float d = 100;
  skygeom g;
  ASSERT_TRUE(skywalls(d, 0, &g));
  EXPECT_FLOAT_EQ(g.v, 0);
  EXPECT_FLOAT_EQ(g.yb, -0.6f * d);
  EXPECT_FLOAT_EQ(g.yt, 0.6f * d + 0.2f);
  EXPECT_FLOAT_EQ(g.x0, -100.2f);
  EXPECT_FLOAT_EQ(g.x1, 100.2f);
  ASSERT_TRUE(skywalls(d, 60, &g));
  EXPECT_FLOAT_EQ(g.v, -0.5f);  // a high eye shows more of the wall below the horizon
  EXPECT_FALSE(skywalls(d, -1.2f * d, &g));  // only the ceiling
  EXPECT_FALSE(skywalls(d, -200, &g));
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the window may be open
  EXPECT_EXIT(DrawSkybox(nullptr), testing::ExitedWithCode(1), "DrawSkybox, bad pic");
}

TEST(Backdrop, LayoutAndFading) {
  fxsrand(3);
  makenebula();
  EXPECT_EQ(highestneb, 3);
  EXPECT_EQ(nebfading, 0);
  EXPECT_FLOAT_EQ(neb[0].speed, 0.35f);
  EXPECT_FLOAT_EQ(neb[1].speed, 0.15f);
  for (int32_t i = 0; i < NEBLAYERS; i++) {
    const float *c = neb[i].cur;
    const float val = c[1] * 0.4f + (c[2] + c[0]) * 0.3f;
    if (i < 2) EXPECT_GE(val, 0.3f) << i;
    else EXPECT_TRUE(val >= 0.2f && val < 0.4f) << i;
    EXPECT_FLOAT_EQ(c[3], 0.15f);
  }
  EXPECT_GE(neb[0].scaleu, 0.25f);
  EXPECT_LE(neb[0].scaleu, 0.35f);
  EXPECT_FLOAT_EQ(nebaspect(4000, 1000), 3);
  EXPECT_FLOAT_EQ(nebaspect(600, 800), 1);
  EXPECT_FLOAT_EQ(nebaspect(1024, 768), 1024.0f / 768);
  EXPECT_FLOAT_EQ(nebaspect(100, 0), 3);
}

// A nation with a black secondary colour tints every layer near its primary
// one; a number past the nations gives grey; -1 random colours.
TEST(Backdrop, NationColours) {
  fxsrand(5);
  makenebula();
  nationdata[5].color[0] = 0.8f, nationdata[5].color[1] = 0.1f, nationdata[5].color[2] = 0.4f;
  for (float &c : nationdata[5].secondarycolor) c = 0;
  struct Case {
    int32_t n;
    float base[3];
    float spread;
  } cases[] = {{5, {0.8f, 0.1f, 0.4f}, 0.125f}, {200, {0.25f, 0.25f, 0.25f}, 0.125f}};
  for (const Case &c : cases) {
    nebulacolors(c.n);
    EXPECT_EQ(nebfading, 1);
    for (int32_t i = 0; i < NEBLAYERS; i++) {
      for (int32_t k = 0; k < 3; k++) EXPECT_NEAR(neb[i].target[k], c.base[k], c.spread + 1e-6) << c.n;
      EXPECT_FLOAT_EQ(neb[i].target[3], 0.15f);
    }
  }
  nebulacolors(-1);
  for (int32_t i = 0; i < NEBLAYERS; i++) {
    EXPECT_GE(neb[i].target[1], 0.25f);
    EXPECT_LE(neb[i].target[1], 0.75f);
  }
  const neblayer before = neb[2];
  fadenebula(0);
  EXPECT_EQ(memcmp(&before, &neb[2], sizeof before), 0);
  fadenebula(100);
  for (int32_t k = 0; k < 4; k++)
    EXPECT_LE(std::fabs(neb[2].cur[k] - before.cur[k]), 0.05f + 1e-6);
  for (int32_t i = 0; i < 100 && nebfading; i++) fadenebula(100);
  EXPECT_EQ(nebfading, 0);
  for (int32_t i = 0; i < NEBLAYERS; i++)
    for (int32_t k = 0; k < 4; k++) EXPECT_EQ(neb[i].cur[k], neb[i].target[k]);
}

void writesky(const std::string &path, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> pix(16 * 16 * 4);
  for (size_t i = 0; i < pix.size(); i += 4) pix[i] = r, pix[i + 1] = g, pix[i + 2] = b, pix[i + 3] = 255;
  ASSERT_EQ(savetga32(pix.data(), 16, 16, path.c_str()), 1);
}

using Sky = WindowTest;

// One name twice loads once; a new name replaces the picture; a name that
// is a path, or a picture missing or unreadable, gives no sky and the
// program goes on.
TEST_F(Sky, LoadsByNameAndRefusesPaths) {
  ASSERT_EQ(mkdir("data", 0755) + mkdir("maps", 0755) + mkdir("local", 0755), 0);
  writesky("data/sky1.tga", 200, 0, 0);
  writesky("local/sky2.tga", 0, 0, 200);
  savestring("data/broken.tga", "not a picture at all");
  writesky("outside.tga", 0, 200, 0);
  setskynames("data", "maps", "local");
  freeskybox();
  cam = {};
  resetglstate();
  set3dprojection();
  const int32_t loads = skyloads;
  DrawSkybox("sky1.tga");
  const uint32_t first = skytexture();
  EXPECT_NE(first, 0u);
  DrawSkybox("sky1.tga");
  EXPECT_EQ(skyloads, loads + 1);
  EXPECT_EQ(skytexture(), first);
  DrawSkybox("sky2.tga");  // found in the third directory
  EXPECT_EQ(skyloads, loads + 2);
  EXPECT_NE(skytexture(), 0u);
  EXPECT_EQ(glIsTexture(first), GL_FALSE);
  for (const char *bad : {"../outside.tga", "/etc/passwd", "data/sky1.tga", "missing.tga", "broken.tga", ".."}) {
    DrawSkybox(bad);
    EXPECT_EQ(skytexture(), 0u) << bad;
    const int32_t n = skyloads;
    DrawSkybox(bad);  // said once, not tried again
    EXPECT_EQ(skyloads, n) << bad;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  freeskybox();
}

}  // namespace

namespace {

// The backdrop's pictures come through the background loader; once they are
// there the layers light the screen.
TEST_F(Sky, BackdropDrawsOnceItsPicturesAreLoaded) {
  startbgload();
  snprintf(datapath, PATHSIZE, "%s", ORV4_DATADIR);
  fxsrand(9);
  makenebula();
  FlushNebula();
  resetglstate();
  set2dprojection();
  glClearColor(0, 0, 0, 0);
  int32_t polls = 0;
  uint8_t px[4] = {0, 0, 0, 0};
  for (; polls < 400 && px[0] + px[1] + px[2] == 0; polls++) {
    glClear(GL_COLOR_BUFFER_BIT);
    DrawNebula(0, 0);
    glReadPixels(scrw / 2, scrh / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    usleep(5000);
  }
  EXPECT_GT(px[0] + px[1] + px[2], 0) << "after " << polls << " polls";
  FlushNebula();
  resetglstate();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
