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
