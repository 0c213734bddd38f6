// Model drawing under the virtual display: compiling to display lists,
// the draw states, trimming cut-outs, billboards and the GL flush.
#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/heap.h"
#include "foundation/t3f.h"
#include "gfx/models.h"
#include "gfx/renderstate.h"
#include "gfx/spritemodels.h"
#include "gfx/window.h"
#include "tests/gfx/gfxfixture.h"

namespace {

// A picture record of w x h, opaque over columns c0..c1 and rows 0..r1.
int32_t modelpic(int32_t w, int32_t h, int32_t c0, int32_t c1, int32_t r1, float specular = 0.15f) {
  // The record owns the pixels, which come from mymalloc. Everything starts transparent, then the
  // box is made opaque white. There is no GL texture yet; drawing the model or CrTexObj() makes
  // it.
  const int32_t t = NewTexObj();
  texobj &o = texobjs[t];
  o.w = w, o.h = h, o.alpha = 1;
  o.specular[0] = specular;
  o.pixels = static_cast<uint8_t *>(mymalloc(w * h * 4));
  memset(o.pixels, 0, static_cast<size_t>(w) * h * 4);
  for (int32_t y = 0; y <= r1; y++)
    for (int32_t x = c0; x <= c1; x++) {
      uint8_t *p = o.pixels + (y * w + x) * 4;
      p[0] = p[1] = p[2] = p[3] = 255;
    }
  return t;
}

// A model of quads in the x-y plane, each from (x0, 0) to (x1, 2) with the
// texture coordinates u0..u1, 0..1, all on picture t.
int32_t quads(int32_t nquads, int32_t t, uint32_t flags, float u0 = 0, float u1 = 1, int32_t ntri = -1) {
  // A given ntri overrides the quad count and may be odd, which leaves the last quad half done.
  // Per triangle there are 9 floats (36 bytes) each of positions and normals, 6 floats (24 bytes)
  // of texture coordinates and one picture number.
  const int32_t n = NewTmod();
  tmod &m = tmods[n];
  m.flags = flags;
  m.ntri = ntri >= 0 ? ntri : 2 * nquads;
  m.pos = static_cast<float *>(mymalloc(36 * m.ntri));
  m.norm = static_cast<float *>(mymalloc(36 * m.ntri));
  m.tex = static_cast<int32_t *>(mymalloc(4 * m.ntri));
  m.uv = static_cast<float *>(mymalloc(24 * m.ntri));
  const float x0 = -1, x1 = 1;
  const float corner[6][4] = {{x1, 0, u1, 0}, {x1, 2, u1, 1}, {x0, 0, u0, 0},
                              {x1, 2, u1, 1}, {x0, 2, u0, 1}, {x0, 0, u0, 0}};
  for (int32_t i = 0; i < m.ntri; i++) {
    m.tex[i] = t;
    for (int32_t v = 0; v < 3; v++) {
      // Even triangles take the first three corners, odd ones the last three. All quads therefore
      // lie on the same spot, and the first two triangles always show the full extent.
      const float *c = corner[(i % 2) * 3 + v];
      float *p = m.pos + 9 * i + 3 * v, *q = m.norm + 9 * i + 3 * v;
      p[0] = c[0], p[1] = c[1], p[2] = 0;
      q[0] = 0, q[1] = 0, q[2] = 1;
      m.uv[6 * i + 2 * v] = c[2], m.uv[6 * i + 2 * v + 1] = c[3];
    }
  }
  return n;
}

// Looks at n values that lie stride apart, so n must be at least 1. Starting at uv + 1 or pos + 1
// picks the second coordinate instead of the first.
float minof(const float *a, int32_t n, int32_t stride) {
  float v = a[0];
  for (int32_t i = 1; i < n; i++) v = std::min(v, a[i * stride]);
  return v;
}
float maxof(const float *a, int32_t n, int32_t stride) {
  float v = a[0];
  for (int32_t i = 1; i < n; i++) v = std::max(v, a[i * stride]);
  return v;
}

class Models : public WindowTest {
 protected:
  // The window comes first, since the model calls need its GL context. Then the models of earlier
  // tests are dropped, and the texture limit, which one test lowers to 4, is put back.
  void SetUp() override {
    WindowTest::SetUp();
    DeinitTavrelModel();
    modelstart();
    modeltexlimit = maxtexsize;
    resetglstate();
  }
  // The models go while the window's part of the fixture is still set up, the reverse order of
  // SetUp.
  void TearDown() override {
    DeinitTavrelModel();
    resetglstate();
    WindowTest::TearDown();
  }
};

// Picture -1 means no texture. Such a model ends with 0 lists, which differs from the -1 of a
// model not yet compiled, so the second draw has nothing to compile.
TEST_F(Models, UntexturedModelsCompileOnceToNoLists) {
  const int32_t n = quads(1, -1, 0);
  drawtmod(n);
  EXPECT_EQ(tmods[n].nlists, 0);
  EXPECT_EQ(tmods[n].lists, nullptr);
  drawtmod(n);
  EXPECT_EQ(tmods[n].nlists, 0);
  drawtmod(n + 1);  // past the highest: only logged
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The draw state of a list follows the flags and the picture's specular red.
TEST_F(Models, DrawStatesAndTheFlush) {
  // Shiny begins between 0.21 and 0.22 of specular red. A blended model ignores it even at 0.5,
  // and the cut-out flag wins over the blended one.
  struct Case {
    uint32_t flags;
    float specular;
    int32_t state;
  } cases[] = {{0, 0.22f, TMS_SHINY}, {0, 0.21f, TMS_MATT}, {TMF_BLENDED, 0.5f, TMS_BLENDED},
               {TMF_CUTOUT | TMF_BLENDED, 0.5f, TMS_CUTOUT}};
  for (const Case &c : cases) {
    const int32_t t = modelpic(8, 8, 0, 7, 7, c.specular);
    const int32_t n = quads(1, t, c.flags);
    drawtmod(n);
    ASSERT_EQ(tmods[n].nlists, 1);
    EXPECT_EQ(tmods[n].liststate[0], c.state) << c.specular;
    EXPECT_EQ(tmods[n].listtex[0], texobjs[t].gltex);
  }
  const int32_t n = highesttmod;
  const std::vector<int32_t> states(tmods[n].liststate, tmods[n].liststate + 1);
  // The flush forgets the lists and the GL textures but keeps the pixels in memory. That is why
  // the next drawtmod can build both again, with the same states as before.
  delmod();
  EXPECT_EQ(tmods[n].nlists, -1);
  EXPECT_EQ(texobjs[0].gltex, 0u);
  EXPECT_NE(texobjs[0].pixels, nullptr);
  drawtmod(n);
  ASSERT_EQ(tmods[n].nlists, 1);
  EXPECT_EQ(std::vector<int32_t>(tmods[n].liststate, tmods[n].liststate + 1), states);
  EXPECT_NE(texobjs[tmods[n].tex[0]].gltex, 0u);
  const int32_t mode = curtexmode();
  settmodstate(4);
  EXPECT_EQ(curtexmode(), mode);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Models, LargePicturesAreHalvedOnACopy) {
  // Width 16 is halved twice to come down to 4. The record still says 16, because the halving must
  // not touch the picture itself.
  modeltexlimit = 4;
  const int32_t t = modelpic(16, 8, 0, 15, 7);
  CrTexObj(t);
  // Binds the texture, as the size query below asks about the one currently bound.
  settexmode(static_cast<int32_t>(texobjs[t].gltex), -1);
  GLint w = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(texobjs[t].w, 16);
}

// A cut-out of 4 to 6 triangles loses its transparent margins in texture
// coordinates and positions; 2 or 7 triangles stay as they are.
TEST_F(Models, CutOutsAreTrimmed) {
  // The opaque box runs from 2/8 = 0.25 to 6/8 = 0.75 across and up to 6/8 = 0.75 in height. The
  // quad shrinks with it: x starts at -1 + 2 * 0.25 = -0.5, and y ends at 2 * 0.75 = 1.5.
  const int32_t t = modelpic(8, 8, 2, 5, 5);  // columns 0-1 and 6-7, rows 6-7 clear
  for (int32_t ntri : {4, 5, 6, 2, 7}) {
    const int32_t n = quads(0, t, TMF_CUTOUT, 0, 1, ntri);
    OptimizeTmod(n);
    const tmod &m = tmods[n];
    const bool trimmed = ntri >= 4 && ntri <= 6;
    EXPECT_FLOAT_EQ(minof(m.uv, 6, 2), trimmed ? 0.25f : 0) << ntri;
    EXPECT_FLOAT_EQ(maxof(m.uv, 6, 2), trimmed ? 0.75f : 1) << ntri;
    EXPECT_FLOAT_EQ(maxof(m.uv + 1, 6, 2), trimmed ? 0.75f : 1) << ntri;
    EXPECT_FLOAT_EQ(minof(m.pos, 6, 3), trimmed ? -0.5f : -1) << ntri;
    EXPECT_FLOAT_EQ(maxof(m.pos + 1, 6, 3), trimmed ? 1.5f : 2) << ntri;
  }
}

// Texture coordinates beyond the picture on both sides read only inside it.
TEST_F(Models, TrimmingStaysInsideThePicture) {
  const int32_t t = modelpic(8, 8, 0, 7, 7);
  const int32_t n = quads(2, t, TMF_CUTOUT, -3, 4);
  // Stretches the second coordinate from 0..1 to -2..3, so that both directions leave the picture,
  // as u does with -3..4. The 12 vertices are those of two quads.
  for (int32_t i = 0; i < 12; i++) tmods[n].uv[2 * i + 1] = tmods[n].uv[2 * i + 1] * 5 - 2;
  OptimizeTmod(n);
  // One list exists although nothing was drawn: OptimizeTmod compiles the model as well.
  EXPECT_EQ(tmods[n].nlists, 1);
}

TEST_F(Models, DrawnModelsLightPixels) {
  const int32_t t = modelpic(8, 8, 0, 7, 7);
  const int32_t n = quads(1, t, 0);
  glViewport(0, 0, scrw, scrh);
  set3dprojection();
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const float light[4] = {0, 0, 1, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  // The quad spans y 0 to 2, so moving it down by 1 puts its middle at the centre of the view,
  // where the pixel is read. It faces the light, which shines along z.
  glTranslatef(0, -1, -4);
  glColor4f(1, 1, 1, 1);
  drawtmod(n);
  glFinish();
  uint8_t px[4] = {0, 0, 0, 0};
  // Nothing has been swapped, so the picture is still in the back buffer.
  glReadBuffer(GL_BACK);
  glReadPixels(scrw / 2, scrh / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  EXPECT_GT(px[0] + px[1] + px[2], 60);
  resetglstate();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Models, Billboards) {
  const int32_t t = modelpic(8, 8, 0, 7, 7);
  const int32_t n = quads(1, t, TMF_QUADBB);
  tmods[n].lodkind = 0;
  // With lodkind 0 no billboard is made. Kind 1 takes the texture of lodtex and the rectangle of
  // lodrect, with no new picture drawn for it.
  MakeLODBillboard(n);
  EXPECT_EQ(tmods[n].bbtex, 0u);
  tmods[n].lodkind = 1;
  tmods[n].lodtex = t;
  tmods[n].lodrect[0] = -2, tmods[n].lodrect[1] = 2, tmods[n].lodrect[2] = 0, tmods[n].lodrect[3] = 3;
  MakeLODBillboard(n);
  EXPECT_EQ(tmods[n].bbtex, texobjs[t].gltex);
  EXPECT_FLOAT_EQ(tmods[n].bbrect[3], 3);
  EXPECT_FLOAT_EQ(tmods[n].bbuv[1], 1);
  // A value that MakeLODBillboard would not produce from lodrect. If it survives the next call,
  // that call left the existing billboard alone.
  tmods[n].bbrect[3] = 9;
  MakeLODBillboard(n);  // one exists: unchanged
  EXPECT_FLOAT_EQ(tmods[n].bbrect[3], 9);
  DrawTmodBillboard(n);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A sprite model's billboard made again after the flush spans the front
// picture's opaque box, as the one made with the model did.
TEST_F(Models, SpriteModelBillboardAfterTheFlush) {
  std::vector<uint8_t> f(40 * 100 * 4, 0);
  // Only alpha is set, in columns 10 to 29 and rows 0 to 89, so the opaque box is smaller than the
  // 40 x 100 picture and a billboard of the full size would differ.
  for (int32_t y = 0; y < 90; y++)
    for (int32_t x = 10; x < 30; x++) f[(y * 40 + x) * 4 + 3] = 255;
  const int32_t n = CTMFI(f.data(), 40, 100, nullptr, 0, 0, nullptr, 0, 0, 1, 2, 0, 2, 1, 0, 1);
  ASSERT_NE(tmods[n].bbtex, 0u);
  // Copied before the flush, since the billboard made afterwards is written into the same fields.
  float rect[4], uv[4];
  memcpy(rect, tmods[n].bbrect, sizeof rect);
  memcpy(uv, tmods[n].bbuv, sizeof uv);
  delmod();
  EXPECT_EQ(tmods[n].bbtex, 0u);
  MakeSimpleBillboard(n);
  EXPECT_NE(tmods[n].bbtex, 0u);
  for (int32_t k = 0; k < 4; k++) {
    EXPECT_FLOAT_EQ(tmods[n].bbrect[k], rect[k]) << k;
    EXPECT_FLOAT_EQ(tmods[n].bbuv[k], uv[k]) << k;
  }
  EXPECT_GT(tmods[n].bbrect[3], tmods[n].bbrect[2]);
}

}  // namespace
