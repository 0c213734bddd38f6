// The placed battlefield and its fog, shared by the battle view and the
// frame driver. No field until a scene places one.
#include <GL/gl.h>

#include "battleview/screens/bvscene.h"

#include "battle/battlemap.h"
#include "battle/grid.h"
#include "battleview/heightfield.h"

batfieldrec batfield = {-1, -1, 0, 0, 0, 0, 0, 0, 0, 0};
batfogrec batfog = {0, GL_LINEAR, 2.0f, 50.0f, 0.5f, {0.5f, 0.5f, 0.5f}, 0, 1024, "",
                    {0.1f, 1, -1, 0}, 0, 255, 0, 0, 0, 0, 0, 0, 0};

void setbatfield(int32_t lnr) {
  batfield.ox = bgorigin.x;
  batfield.oz = bgorigin.y;
  batfield.w = bg.w;
  batfield.d = bg.h;
  batfield.hfw = hfw;
  batfield.hfd = hfh;
  batfield.lnr = lnr;
}
