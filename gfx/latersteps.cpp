// Empty steps until their drawing lands (see latersteps.h): each does
// nothing and answers "none".
#include "gfx/latersteps.h"

// Sprite manager.
void Draw3dSprite(int32_t, int32_t, int32_t, float, float, float, float, float) {}
void setspritetint(float, float, float, float) {}

// Particles.
void drawparticles(int32_t, bvrange) {}
void particlering(int32_t, float, float, float, float, float, float, float, float) {}
void emberfade(float, float, float) {}
void debugmarkers() {}
void setfxtextures(uint32_t, uint32_t) {}

// Weather particles.
void drawwp() {}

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
