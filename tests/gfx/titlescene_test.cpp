// The title scene under the virtual display: a snowy random province with
// a sky, the camera held still, frames read back; and the title menu's
// stand-in ending on Esc.
#include <GL/gl.h>
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "battleview/heightfield.h"
#include "battleview/screens/bvscene.h"
#include "foundation/random.h"
#include "game/records_land.h"
#include "game/rules_predicates.h"
#include "gfx/frame.h"
#include "gfx/sky.h"
#include "gfx/sprites.h"
#include "gfx/titlescene.h"
#include "gfx/weather.h"
#include "gfx/window.h"
#include "startup/titlemenu.h"
#include "tests/gfx/gfxfixture.h"

namespace {

// A runtime generator seed whose title province gets snow.
uint32_t snowyseed() {
  for (uint32_t s = 1; s < 5000; s++) {
    fxsrand(s);
    RandomizeLand(0);
    if (issnow(0)) return s;
  }
  return 0;
}

int32_t differing(const vframe &a, const vframe &b) {
  int32_t n = 0;
  for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
    if (std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
            std::abs(a.rgba[i + 2] - b.rgba[i + 2]) >
        60)
      n++;
  return n;
}

using TitleScene = WindowTest;

TEST_F(TitleScene, SnowyProvinceShowsTheSkyAndFallingSnow) {
  initsprites(ORV4_DATADIR);
  setskynames(ORV4_DATADIR, "", "");
  snprintf(landgeo[0].skybox, sizeof landgeo[0].skybox, "skybox1.tga");  // as a map names it
  const uint32_t seed = snowyseed();
  ASSERT_NE(seed, 0u);
  fakeclock_on();
  setbackground(-1);
  drawframe(0, BG_BLACK);
  fxsrand(seed);
  drawframe(0, BG_TITLE);
  ASSERT_EQ(curbgkind, BG_TITLE);
  ASSERT_TRUE(issnow(0));
  EXPECT_STREQ(batfog.skybox, "skybox1.tga");
  EXPECT_GE(batfield.ox, 0);
  // Hold the camera inside the box the snow falls in, looking level, without fog.
  const float cx = batfield.ox + batfield.w / 2.0f, cz = batfield.oz + batfield.d / 2.0f;
  const float top = hfheight(cx - 50, cz - 25) + 8.5f;
  for (auto &p : intropath.pt) {
    const float at[INTROFLOATS] = {cx, top, cz + 40, 0, 0, 0};
    memcpy(p, at, sizeof at);
  }
  batfog.level = 0;
  for (int32_t i = 0; i < 20; i++) drawframe(0, BG_TITLE);
  ASSERT_GE(wphigh, 0);
  const float y0 = wps[0].y;
  drawframe(0, BG_TITLE);
  EXPECT_LT(wps[0].y, y0);  // the specks fall
  const vframe snowy = lastframe;
  savescreen("title_snow");
  // The top of the picture is the sky: bluer than the grey of the snowy fog.
  const int32_t x = snowy.w / 2, y = snowy.h - 3;
  EXPECT_GT(snowy.at(x, y, 2), snowy.at(x, y, 0) + 30);
  weathersnow = 0;
  batfield.snow = 0;
  clearwp();
  drawframe(0, BG_TITLE);
  EXPECT_GT(differing(snowy, lastframe), 30) << "the snow specks";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  landgeo[0].skybox[0] = 0;
  batfield.ox = -1;
  setbackground(BG_BLACK);
  drawframe(0, BG_BLACK);
}

TEST_F(TitleScene, TheTitleMenuShowsItAndEndsOnQ) {
  fakeclock_on();
  pushkey('q', 'q', 0, true);
  pushkey('q', 'q', 0, false);
  titlemenu();  // returns
  EXPECT_EQ(curbgkind, BG_TITLE);
  setbackground(BG_BLACK);
  drawframe(0, BG_BLACK);
  batfield.ox = -1;
}

}  // namespace
