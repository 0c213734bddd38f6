// The render-state cache: GL is touched only when the texture or the mode
// changes, and leaving a mode undoes what it set.
#include <GL/gl.h>

#include <vector>

#include "frontend/screens/grxquality.h"
#include "gfx/renderstate.h"
#include "tests/gfx/gfxfixture.h"

using RenderState = WindowTest;

namespace {

// Asks GL itself, so a check on the result also catches a cache that disagrees with the real
// state.
GLint glint(GLenum what) {
  GLint v = 0;
  glGetIntegerv(what, &v);
  return v;
}

float glfloat(GLenum what) {
  GLfloat v = 0;
  glGetFloatv(what, &v);
  return v;
}

}  // namespace

TEST_F(RenderState, CallsOnlyWhatChanges) {
  struct step {
    int32_t tex, mode;
    // Counts depend on the state the step starts from, so each case begins with a reset. Entering
    // 22 from there costs 5 calls, but going between 22 and 24 costs 1, as they share everything
    // but the blend function.
    int32_t calls;  // GL calls this step makes
  };
  struct {
    const char *what;
    std::vector<step> steps;
  } cases[] = {
      {"the same mode twice", {{0, 3, 4}, {0, 3, 0}}},
      {"-1 keeps both", {{0, 3, 4}, {-1, -1, 0}}},
      {"22 and 24 switch only the blend function", {{-1, 22, 5}, {-1, 24, 1}, {-1, 22, 1}}},
      {"a mode outside the table undoes the old one and is remembered",
       {{-1, 22, 5}, {-1, 10, 1}, {-1, 10, 0}, {-1, 0, 4}}},
      {"leaving lighting", {{-1, 50, 8}, {-1, 3, 5}}},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    resetglstate();
    for (const step &s : c.steps) {
      // Read after the reset, so the calls the reset makes are not counted.
      const int32_t before = rs_glcalls;
      settexmode(s.tex, s.mode);
      EXPECT_EQ(rs_glcalls - before, s.calls) << "settexmode (" << s.tex << ", " << s.mode << ")";
      // A mode of -1 keeps the current one, so curtexmode would report the earlier mode rather
      // than -1.
      if (s.mode != -1) {
        EXPECT_EQ(curtexmode(), s.mode);
      }
    }
  }
}

// Each starting mode turns depth writes off. If leaving it did not turn them on again, whatever is
// drawn next would leave no depth behind.
TEST_F(RenderState, LeavingAModeRestoresDepthWritesBlendAndAlpha) {
  struct {
    int32_t from, to;
  } cases[] = {{24, 5}, {22, 0}, {6, 3}, {23, 0}};
  for (auto &c : cases) {
    resetglstate();
    settexmode(-1, c.from);
    EXPECT_EQ(glint(GL_DEPTH_WRITEMASK), GL_FALSE) << c.from;
    settexmode(-1, c.to);
    EXPECT_EQ(glint(GL_DEPTH_WRITEMASK), GL_TRUE) << c.from << " -> " << c.to;
    EXPECT_EQ(glint(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA) << c.from << " -> " << c.to;
    EXPECT_FLOAT_EQ(glfloat(GL_ALPHA_TEST_REF), 0.25f) << c.from << " -> " << c.to;
  }
  // Between 24 and 22 only the blend target may change; depth writes must stay off, as both modes
  // need them so.
  resetglstate();
  settexmode(-1, 24);
  EXPECT_EQ(glint(GL_BLEND_DST), GL_ONE);
  settexmode(-1, 22);
  EXPECT_EQ(glint(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(glint(GL_DEPTH_WRITEMASK), GL_FALSE);
}

TEST_F(RenderState, TextureBindingGoesThroughTheCache) {
  resetglstate();
  GLuint t = 0;
  glGenTextures(1, &t);
  const int32_t before = rs_glcalls;
  // Texturing is off after the reset, so the first texture costs an enable as well as the bind.
  // Texture 0 later means no texture and turns texturing off.
  settexmode(static_cast<int32_t>(t), -1);
  EXPECT_EQ(rs_glcalls - before, 2) << "texturing on and the bind";
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(boundtex(), t);
  settexmode(0, -1);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  glDeleteTextures(1, &t);
}

TEST_F(RenderState, UnprojectMeetsTheGroundAlongTheViewRay) {
  // A camera 10 units up, pitched 45 degrees down, looking along -z.
  glViewport(0, 0, 1024, 768);
  set3dprojection();
  glRotatef(45, 1, 0, 0);
  glTranslatef(0, -10, 0);
  float x = 0, z = 0;
  // The centre pixel looks straight along the view axis. At 45 degrees the ray goes as far forward
  // as down: a drop of 10 to height 0 gives z -10, and a drop of 6 to height 4 gives z -6.
  unprojectground(512, 384, 0, &x, &z);
  EXPECT_NEAR(x, 0, 0.01);
  EXPECT_NEAR(z, -10, 0.05);
  unprojectground(512, 384, 4, &x, &z);
  EXPECT_NEAR(z, -6, 0.05);
  // Above the camera the ray never gets there: its near end.
  unprojectground(512, 384, 50, &x, &z);
  // The near end lies 1 unit along the ray, which is 0.7071 forward at 45 degrees.
  EXPECT_NEAR(z, -0.7071f, 0.05);
  set2dprojection();
}

// The distance does not simply grow with the level: 6 and 7 give 300, less than the 400 of levels
// 0 and 5, and -1 gives the same 450 as 10 and 11.
TEST(GraphicsLevel, ViewDistanceByLevel) {
  struct {
    int32_t level;
    float dist;
  } cases[] = {{20, 600}, {16, 600}, {15, 550}, {14, 550}, {13, 500}, {12, 500}, {11, 450}, {10, 450},
               {-1, 450}, {9, 400},  {8, 400},  {7, 300},  {6, 300},  {5, 400},  {0, 400}};
  for (auto &c : cases) {
    applygrxquality(c.level, 100);
    EXPECT_EQ(viewdist, c.dist) << c.level;
  }
}
