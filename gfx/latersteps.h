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

#include "gfx/sprites.h"

// Particles: the drawing, the ring of the ember flight and the fx textures.
// The live particles inside the box: the smoke ones, then the glowing ones.
void drawparticles(int32_t glow, int32_t smoke, bvrange vis);
void particlering(int32_t n, float x, float y, float z, float radius, float r, float g, float b, float size);
// The ember flight's particles near the camera fade in and vanish as it passes.
void emberfade(float camx, float camh, float camz);
void debugmarkers();  // a small particle on every marked battlefield square
void setfxtextures(uint32_t explosion, uint32_t smoke);
void freefxtextures();
// The screen particles: their own two textures, made through the background
// loader on first use, and their drawing; layer 0 or 1, any other all.
void setpart2dtexnames(const char *datadir);
void CreatePart2DTex();
void freepart2dtex();
void drawpart2ds(int32_t glow, int32_t smoke, int32_t layer);
void shiftpart2ds(float dx, float dy);
void zoompart2ds(float f, float cx, float cy);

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
