// Empty steps until their drawing lands (see latersteps.h): each does
// nothing and answers "none".
#include "gfx/latersteps.h"

// Particles.
void emberfade(float, float, float) {}
void debugmarkers() {}


// Models.
void settiletexlimit(int32_t) {}
