// The steps of the frame driver and the graphics start-up that belong to
// drawing not written yet: the ember flight, the debug markers and the
// battlefield's tiles. Each is an empty step here until its drawing lands, so
// that the frame driver and InitGLStuff already call them in their order.
#pragma once
#include <cstdint>

#include "battleview/screens/bvscene.h"
#include "gfx/particledraw.h"
#include "gfx/sprites.h"

// The ember flight's particles near the camera fade in and vanish as it passes.
void emberfade(float camx, float camh, float camz);
void debugmarkers();  // a small particle on every marked battlefield square

// Models.
void settiletexlimit(int32_t side);
