// The steps of the frame driver and the graphics start-up that belong to
// drawing not written yet: sprites, particles, weather, sky, backdrop, the
// title scene and battle camera, the font, the GUI's textures and border
// sets, and models. Each is an empty step here until its drawing lands, so
// that the frame driver and InitGLStuff already call them in their order.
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

// Bitmap-font text.
void InitPrint(const char *sheetfile, float spacing);

// GUI textures and border sets.
void loadguitex(const char *datadir);
void setguiborders(const char *main, const char *title, int32_t titleh, int32_t innerlo, int32_t innerhi,
                   const char *second);
void loadborderfiles(const char *datadir);
void setguicolor(float r, float g, float b, float a);
void setboxcolor(float r, float g, float b, float a);

// Models.
void settiletexlimit(int32_t side);
