// The world map on screen: the picture cut into tile textures, drawn into the
// view rectangle at a zoom, the army icons and arrows of the overlay, and
// the camera moved by keys and mouse. The view's centre is mapcamx, mapcamy
// (worldmap/bigmap.h) and its zoom mapzoom. Screen positions are virtual GUI
// units with y counted up from the bottom, while the picture's rows run from
// the top: picture y runs down the screen, so the map stands upright.
#pragma once
#include <cstdint>

enum { MAPTILE = 512, MAPTILES = 32, MAPLEVELS = 9 };

extern uint32_t maptex[MAPTILES][MAPTILES][MAPLEVELS];
extern char maptexname[2500];        // the picture the textures were built from, empty none
extern int32_t maptexw, maptexh;     // its size then, 0 none
extern int32_t lasttilew, lasttileh; // tiles of the last column and row
extern int32_t maptransparent;       // the picture has see-through pixels

// The map's screen is the virtual GUI screen; a view that covered the old
// screen keeps covering it.
void syncmapscreen();

void CreateMapTextures(const char *gname, const char *picname);
// The border pixels of the textures' picture (maptexw x maptexh, 1 a
// border, rows from the top), nullptr without textures.
const uint8_t *mapbordermask();
void freemaptex();
void flushmap(const char *name);  // empty: the picture and the textures
void drawmap(int32_t wrap, float cx, float cy, float zoom, float vx, float vy, float vw, float vh, float bright,
             float alpha);
void drawmapcur(float cx, float cy, float zoom, float bright, float alpha);
void drawmapfit(float x, float y, float w, float h);  // the whole map centred in the rectangle
int32_t mapcoversscreen(float cx, float cy, float zoom);

// Draw army block: the province's largest armies of the army-size cache as
// unit icons about (x, y); the third argument is not read.
void dnab(float x, float y, int32_t spare, int32_t lnr, float size, int32_t count);
// An arrow sprite of sheet 28 between two points, growing for 5 s after start (ms).
void drawarrow(int32_t kind, uint32_t start, float x0, float y0, float x1, float y1, float size);

void normalizecam();  // the camera back inside the picture, or wrapped around
// The camera moved so that the picture lies under the whole view on an axis
// that does not wrap, or centred on it when the picture is smaller than the
// view: the province view's jumps, which at an edge showed the void.
void covercam();
int32_t scrollmap(float seconds, int32_t mode);  // mode -1 resets; 1 when the view changed
int32_t keyscrollmap(float seconds);            // 1 when the view changed
