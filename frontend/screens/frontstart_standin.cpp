// Stand-in until the front end is written: the graphics level has nothing
// to apply to.
#include "frontend/screens/frontstart.h"

void SetGraphicsQuality(int32_t) {}
