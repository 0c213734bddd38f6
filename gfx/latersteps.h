// The steps of the frame driver and the graphics start-up that belong to
// drawing not written yet: the ember flight, the debug markers, sky,
// backdrop, the title scene and battle camera, and models. Each is an empty
// step here until its drawing lands, so that the frame driver and
// InitGLStuff already call them in their order.
#pragma once
#include <cstdint>

#include "battleview/screens/bvscene.h"
#include "gfx/particledraw.h"
#include "gfx/sprites.h"

// The ember flight's particles near the camera fade in and vanish as it passes.
void emberfade(float camx, float camh, float camz);
void debugmarkers();  // a small particle on every marked battlefield square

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
