// Empty steps until their drawing lands (see latersteps.h): each does
// nothing and answers "none".
#include "gfx/latersteps.h"

// Particles.
void emberfade(float, float, float) {}
void debugmarkers() {}

// Bitmap-font text.
void InitPrint(const char *, float) {}

// GUI textures and border sets.
void loadguitex(const char *) {}
void setguiborders(const char *, const char *, int32_t, int32_t, int32_t, const char *) {}
void loadborderfiles(const char *) {}
void setguicolor(float, float, float, float) {}
void setboxcolor(float, float, float, float) {}

// Models.
void settiletexlimit(int32_t) {}
