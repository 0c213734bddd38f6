// Empty steps until their drawing lands (see latersteps.h): each does
// nothing and answers "none".
#include "gfx/latersteps.h"

// Battle view.
void debugmarkers() {}

// World map.
void settiletexlimit(int32_t) {}
