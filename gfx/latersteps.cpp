// Empty steps until their drawing lands (see latersteps.h): each does
// nothing and answers "none".
#include "gfx/latersteps.h"

// Particles.
void emberfade(float, float, float) {}
void debugmarkers() {}

// Sky box and backdrops.
void drawskybox(const char *) {}
void setskynames(const char *, const char *, const char *) {}
void DrawNebula(float, float) {}
void fadenebula(int32_t) {}

// Title scene and battle camera.
void titlescenesetup() {}
void introstep(int32_t) {}
void battleweather(int32_t) {}
void battlecamkeys(float) {}

// Models.
void modelstart() {}
int32_t loadmodelfile(const char *, int32_t) { return -1; }
void scalemodels(float) {}
void setmodeltexlimit(int32_t) {}
void settiletexlimit(int32_t) {}
