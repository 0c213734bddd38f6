// The floating texts in the 3D scene of a frame.
#include <GL/gl.h>

#include "battleview/floattexts.h"
#include "battleview/screens/bvscene.h"
#include "gfx/renderstate.h"
#include "gui/font.h"

void drawfloattexts() {
  for (int32_t i = 0; i <= lastfloattext; i++) {
    const floattextrec &f = floattexts[i];
    if (!f.text[0]) continue;
    settexmode(-1, RM_CUTOUT);
    glPushMatrix();
    glColor4f(f.r, f.g, f.b, f.alpha);
    glTranslatef(f.x, f.y, f.z);
    glScalef(0.4f, 0.4f, 1);
    printcent(f.text);
    glPopMatrix();
  }
}
