// Stand-in until the battle view's drawing is written: there is no field
// unless a scene sets one, the world is the height field in its ground
// colours, the overlays draw nothing and nothing lies under the mouse.
#include "battleview/screens/bvscene.h"

#include <GL/gl.h>

#include "battleview/heightfield.h"
#include "gfx/renderstate.h"

batfieldrec batfield = {-1, -1, 0, 0, 0, 0, 0, 0, 0, 0};
batfogrec batfog = {0, GL_LINEAR, 2.0f, 50.0f, 0.5f, {0.5f, 0.5f, 0.5f}, 0, 1024, "",
                    {0.1f, 1, -1, 0}, 0, 255, 0, 0, 0, 0, 0, 0, 0};

// The colours are stored for a lit ground, which doubles them.
static uint8_t lit(uint8_t c) { return static_cast<uint8_t>(c > 127 ? 255 : 2 * c); }

void drawworld(float, float, float, bvrange vis) {
  if (!hfverts || !hfcolors) return;
  settexmode(0, -1);
  const int32_t x0 = vis.x0 < 0 ? 0 : vis.x0, x1 = vis.x1 >= hfw ? hfw - 1 : vis.x1;
  const int32_t z0 = vis.z0 < 0 ? 0 : vis.z0, z1 = vis.z1 >= hfh ? hfh - 1 : vis.z1;
  // Every fourth cell: a stand-in view of the ground, cheap enough for every frame.
  const int32_t step = 4;
  for (int32_t z = z0; z + step <= z1; z += step) {
    glBegin(GL_TRIANGLE_STRIP);
    for (int32_t x = x0; x <= x1; x += step)
      for (int32_t k = 0; k < 2; k++) {
        const int32_t i = (z + k * step) * hfw + x;
        glColor4ub(lit(hfcolors[4 * i]), lit(hfcolors[4 * i + 1]), lit(hfcolors[4 * i + 2]), 255);
        glVertex3fv(hfverts + 3 * i);
      }
    glEnd();
  }
}
void drawgrid(float, float, float, float) {}
void drawteamsquares() {}
void drawsqmarker(float) {}
void drawmassboxes(float, float, float, bvrange) {}
void drawfloattexts() {}
void flashfx(float) {}
int32_t groundpick(float, float, float, float, float, float *outx, float *outz) {
  *outx = *outz = -1;
  return 0;
}
void createtiletex(const char *, int32_t) {}
void InitMassBox() {}
