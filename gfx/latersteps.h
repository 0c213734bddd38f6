// The steps of the frame driver and the graphics start-up that belong to
// drawing not written yet: sprites, particles, weather, sky, backdrop, the
// title scene and battle camera, and models. Each is an empty step here
// until its drawing lands, so that the frame driver and InitGLStuff already
// call them in their order.
#pragma once
#include <cstdint>

#include "battleview/screens/bvscene.h"
#include "gfx/particles.h"
#include "gfx/weather.h"

// Sprite manager.
void Draw3dSprite(int32_t file, int32_t nr, int32_t drawmode, float x, float y, float z, float w, float h);
void setspritetint(float r, float g, float b, float a);

// Particles: the drawing, the ring of the ember flight and the fx textures.
void drawparticles(int32_t glow, bvrange vis);  // glow 0 smoke only, 1 glow only
void particlering(int32_t n, float x, float y, float z, float radius, float r, float g, float b, float size);
// The ember flight's particles near the camera fade in and vanish as it passes.
void emberfade(float camx, float camh, float camz);
void debugmarkers();  // a small particle on every marked battlefield square
void setfxtextures(uint32_t explosion, uint32_t smoke);

// Weather particles: the drawing.
void drawwp();

// Sky box and backdrops.
void drawskybox(const char *name);
void setskynames(const char *datadir, const char *mapdir, const char *localmapdir);
void DrawNebula(float driftx, float drifty);
void fadenebula(int32_t ms);

// Title scene and battle camera.
void titlescenesetup();  // the random battlefield of the title and its camera path
void introstep(int32_t ms);
void battleweather(int32_t ms);
void battlecamkeys(float seconds);

// Models.
void modelstart();
int32_t loadmodelfile(const char *path, int32_t append);  // number of its first model, -1 none
void scalemodels(float f);
void setmodeltexlimit(int32_t side);
void settiletexlimit(int32_t side);
