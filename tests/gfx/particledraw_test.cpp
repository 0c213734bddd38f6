// Drawing the particles and the weather specks under the virtual display.
#include <GL/gl.h>

#include <vector>

#include "gfx/frame.h"
#include "gfx/particledraw.h"
#include "gfx/sprites.h"
#include "gfx/renderstate.h"
#include "gfx/sprites.h"
#include "gfx/window.h"
#include "tests/gfx/gfxfixture.h"

namespace {

using ParticleDraw = WindowTest;

std::vector<int32_t> pixel(int32_t x, int32_t y) {
  uint8_t p[4] = {0, 0, 0, 0};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}

// World units of 100 pixels, depth from -1000 to 1000.
void flatview() {
  resetglstate();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, scrw, 0, scrh, -1000, 1000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glScalef(100, 100, 1);
  glDisable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  cam = camrec{};
}

}  // namespace

TEST_F(ParticleDraw, TheBoxBorderIsInsideAndNoFlagDrawsNothing) {
  clearparticles();
  setparticlemax(MAXPARTICLES);
  const int32_t in = addparticle(5, 4, 0, 0.5f, 0, 1, 0, 0, 1);     // on the box's corner
  const int32_t out = addparticle(2.9f, 2, 0, 0.5f, 0, 0, 1, 0, 1);  // just left of it
  ASSERT_GE(in, 0);
  ASSERT_GE(out, 0);
  const bvrange box = {3, 5, -2, 0};
  flatview();
  drawparticles(0, 0, box);
  EXPECT_EQ(pixel(500, 400)[0], 0);
  drawparticles(1, 0, box);
  EXPECT_GT(pixel(500, 400)[0], 100);
  EXPECT_EQ(pixel(290, 200)[1], 0);
  clearparticles();
  resetglstate();
}

TEST_F(ParticleDraw, WeatherSpecksInFrontOfTheCameraOnly) {
  initsprites(ORV4_DATADIR);
  clearwp();
  setwpkind(27, 73, 0.1f, -3, 0, 4.5f);
  const float zs[] = {0, -10, -viewdist / 2};  // at the camera, in front, at half the view distance
  for (int32_t i = 0; i < 3; i++) addwp(2.0f + 3 * i, 4, zs[i]);
  for (int32_t i = 0; i < 3; i++) wps[i].turnx = wps[i].turny = 0;
  flatview();
  drawwp();
  EXPECT_EQ(pixel(200, 400)[0], 0);
  EXPECT_GT(pixel(500, 400)[0], 60);
  EXPECT_EQ(pixel(800, 400)[0], 0);
  clearwp();
  resetglstate();
}

TEST_F(ParticleDraw, TheFrameDrawsTheScreenParticles) {
  clearpart2d();
  setpart2dmax(MAXPART2DS);
  setpart2dtexnames(ORV4_DATADIR);
  ASSERT_GE(addpart2d(400, 300, 40, 0, 1, 0, 0, 1), 0);  // glowing red, rate 0: it stays
  // The first frames draw it untextured while the loader decodes its picture.
  for (int32_t i = 0; i < 20; i++) drawframe(0, BG_BLACK);
  const int32_t x = 400 * scrw / vscrw, y = 300 * scrh / vscrh;
  EXPECT_GT(lastframe.at(x, y, 0), 150);
  EXPECT_LT(lastframe.at(x, y, 1), 40);
  clearpart2d();
}
