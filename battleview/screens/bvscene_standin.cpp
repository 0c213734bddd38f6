// Stand-in until the battle view's drawing is written: there is no field,
// the world and its overlays draw nothing and nothing lies under the mouse.
#include "battleview/screens/bvscene.h"

#include <GL/gl.h>

batfieldrec batfield = {-1, -1, 0, 0, 0, 0, 0, 0, 0, 0};
batfogrec batfog = {0, GL_LINEAR, 2.0f, 50.0f, 0.5f, {0.5f, 0.5f, 0.5f}, 0, 1024, "",
                    {0.1f, 1, -1, 0}, 0, 255, 0, 0, 0, 0, 0, 0, 0};

void drawworld(float, float, float, bvrange) {}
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
