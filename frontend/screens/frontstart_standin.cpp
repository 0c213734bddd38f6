// Stand-ins until the front end is written: the graphics level has nothing
// to apply to and there is no credits screen.
#include "frontend/screens/frontstart.h"

void SetGraphicsQuality(int32_t) {}
void creditsroll() {}
