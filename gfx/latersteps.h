// The steps of the frame driver and the graphics start-up that belong to
// drawing not written yet: the battle view's debug markers and the
// world map's tiles. Each is an empty step here until its drawing lands, so
// that the frame driver and InitGLStuff already call them in their order.
#pragma once
#include <cstdint>

#include "battleview/screens/bvscene.h"
#include "gfx/particledraw.h"
#include "gfx/sprites.h"

// Battle view.
void debugmarkers();  // a small particle on every marked battlefield square

// World map.
void settiletexlimit(int32_t side);
