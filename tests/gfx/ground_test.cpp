// The battlefield's ground under the virtual display: the title scene's
// field with its objects against a stored picture, and the ground point
// under the mouse picked back from projected cells.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battleview/heightfield.h"
#include "battleview/massobjects.h"
#include "battleview/screens/bvscene.h"
#include "battleview/screens/worlddraw.h"
#include "battleview/worldpatches.h"
#include "foundation/random.h"
#include "game/records_land.h"
#include "game/rules_predicates.h"
#include "gfx/frame.h"
#include "gfx/renderstate.h"
#include "gfx/titlescene.h"
#include "gfx/weather.h"
#include "gfx/window.h"
#include "gui/gui.h"
#include "tests/gfx/gfxfixture.h"
#include "tests/support/display/picture.h"

namespace ground_window_test_file {

namespace {

std::string here() {
  const std::string f = __FILE__;
  return f.substr(0, f.rfind('/'));
}

int32_t differing(const vframe &a, const vframe &b) {
  int32_t n = 0;
  for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
    n += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
             std::abs(a.rgba[i + 2] - b.rgba[i + 2]) >
         60;
  return n;
}

// The title scene of a fixed seed, the camera held looking down the field,
// without weather or fog.
void stilltitle(uint32_t seed) {
  fakeclock_on();
  cleargui();
  setbackground(-1);
  drawframe(0, BG_BLACK);
  fxsrand(seed);
  drawframe(0, BG_TITLE);
  const float cx = batfield.ox + batfield.w / 2.0f, cz = batfield.oz + batfield.d / 2.0f;
  const float top = hfheight(cx, cz + 30) + 30;
  for (auto &p : intropath.pt) {
    const float at[INTROFLOATS] = {cx, top, cz + 30, 35, 0, 0};
    memcpy(p, at, sizeof at);
  }
  batfog.level = 0;
  batfog.skybox[0] = 0;
  weathersnow = weatherrain = 0;
  batfield.snow = batfield.rain = 0;
  clearwp();
}

void leavetitle() {
  batfield.ox = -1;
  setbackground(BG_BLACK);
  drawframe(0, BG_BLACK);
}

// The frame driver's 3D matrices for the current camera.
void cameramatrices() {
  glViewport(0, 0, scrw, scrh);
  set3dprojection();
  glRotatef(cam.pitch, 1, 0, 0);
  glRotatef(cam.yaw, 0, 1, 0);
  glTranslatef(-cam.x, -(cam.h + cam.eh), -cam.z);
}

using Ground = WindowTest;

TEST_F(Ground, TheTitleFieldWithItsObjectsMatchesTheStoredPicture) {
  stilltitle(11);
  for (int32_t i = 0; i < 6; i++) drawframe(0, BG_TITLE);
  ASSERT_GT(lastmassbox, 0);
  ASSERT_NE(tiletex, 0u);
  EXPECT_EQ(patchlistsvalid, 1);
  const vframe dressed = lastframe;
  savescreen("ground_title");
  EXPECT_EQ(matchpicture(dressed, here() + "/ground_ref.tga"), "");
  // The same field bare: the objects made a good part of the picture.
  std::vector<uint16_t> keep(mbgrid, mbgrid + HFMAX * HFMAX);
  memset(mbgrid, 0, sizeof mbgrid);
  drawframe(0, BG_TITLE);
  EXPECT_GT(differing(dressed, lastframe), 2000);
  memcpy(mbgrid, keep.data(), sizeof mbgrid);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  leavetitle();
}

// Forest floor, sand, snow, mud and cave dirt each have a tile of their own;
// a plain's is the grass tile the title scene starts with.
TEST_F(Ground, EveryKindOfGroundHasItsTile) {
  choosetiletex(0, 0);
  const uint32_t grass = tiletex;
  ASSERT_NE(grass, 0u);
  std::vector<uint32_t> seen = {grass};
  const struct {
    uint32_t terrain;
    int32_t cold;
  } kinds[] = {{TER_FOREST, 0}, {TER_WASTE, 0}, {0, 2}, {TER_SWAMP, 0}, {TER_CAVE, 0}};
  for (const auto &k : kinds) {
    choosetiletex(k.terrain, k.cold);
    EXPECT_NE(tiletex, 0u) << k.terrain;
    for (uint32_t t : seen) EXPECT_NE(tiletex, t) << "terrain " << k.terrain << " cold " << k.cold;
    seen.push_back(tiletex);
  }
  choosetiletex(TER_FARM, 1);
  EXPECT_EQ(tiletex, grass);
}

TEST_F(Ground, ProjectedCellsArePickedBack) {
  // A known field of gentle waves, seen from above its south end.
  hfw = hfh = 128;
  for (int32_t x = 0; x < 128; x++)
    for (int32_t z = 0; z < 128; z++) hfat(x, z) = 3 + std::sin(x / 7.0f) + 0.8f * std::cos(z / 9.0f);
  const struct {
    float yaw;
    float cells[5][2];  // offsets from the camera
  } views[] = {{0, {{0, -20}, {-6, -25}, {5, -30}, {-12, -40}, {10, -45}}},
               {40, {{12, -20}, {20, -25}, {8, -18}, {25, -35}, {15, -30}}}};
  cam = camrec{};
  cam.x = 60, cam.z = 110, cam.h = 16, cam.pitch = 25;
  for (const auto &v : views) {
    cam.yaw = v.yaw;
    cameramatrices();
    GLdouble model[16], proj[16];
    GLint view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    for (const auto &c : v.cells) {
      const float x = std::floor(cam.x + c[0]) + 0.5f, z = std::floor(cam.z + c[1]) + 0.5f;
      SCOPED_TRACE(testing::Message() << "yaw " << v.yaw << " cell " << x << "," << z);
      GLdouble wx, wy, wz;
      ASSERT_TRUE(gluProject(x, hfheight(x, z), z, model, proj, view, &wx, &wy, &wz));
      ASSERT_TRUE(wx >= 0 && wy >= 0 && wx < scrw && wy < scrh) << wx << "," << wy;
      float gx = -5, gz = -5;
      ASSERT_EQ(groundpick(cam.x, cam.z, static_cast<float>(wx * 800 / scrw), static_cast<float>(wy * 600 / scrh),
                           0.2f, &gx, &gz),
                1);
      EXPECT_LT(std::fabs(gx - x), 0.5f);
      EXPECT_LT(std::fabs(gz - z), 0.5f);
    }
  }
  // Far off the field the ray meets none of it.
  cam.x = cam.z = -2000;
  cameramatrices();
  float gx = 5, gz = 5;
  EXPECT_EQ(groundpick(cam.x, cam.z, 400, 300, 0.2f, &gx, &gz), 0);
  EXPECT_EQ(gx, -1);
  EXPECT_EQ(gz, -1);
  set2dprojection();
  cam = camrec{};
  hfw = hfh = 0;
}

}  // namespace

}  // namespace ground_window_test_file
