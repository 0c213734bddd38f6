// Ground colours and shadows of the battlefield: a colour per heightfield
// cell from its height, slope and the battle's conditions, darkened by hill
// shadows and object shade, and tints that are put back each frame. Display
// only: its noise comes from the runtime generator, never the game's.
#pragma once
#include <cstdint>

#include "battleview/heightfield.h"

enum { MAXCOLORUNDO = 1000 };

// Shade per cell, index (x << 10) + y: 0 lit, 50 half, 75 deep half, 100 full.
extern int8_t shademap[HFMAX * HFMAX];
extern int32_t shadevalid;  // 0 until calcshadows ran for the current heights
// The side along y towards which shadows fall: -1.0 until the first
// battlefield is placed, 1.0 from then on.
extern float lightsign;

struct colorundorec {
  int16_t x, y;
  uint8_t r, g, b;  // the colour before the tint
};
extern colorundorec colorundo[MAXCOLORUNDO];
extern int32_t lastcolorundo;  // -1 empty

extern int32_t mbfound;  // box of the last findmassobj, -1 none

// Colour kinds of terraincolor. Forest and swamp are land whose grass and
// earth are leaf litter and mud, with the same draws as other land.
enum { TC_LAND = 1, TC_WASTE = 2, TC_SEA = 3, TC_MARK4 = 5, TC_CAVE = 6, TC_MARK40 = 7, TC_FOREST = 8, TC_SWAMP = 9 };

void terraincolor(int32_t kind, int32_t snowline, int32_t x, int32_t y, int32_t *r, int32_t *g, int32_t *b,
                  float *shade);
void setcellcolor(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b);  // stores half, lit when drawn
void setcolorf(int32_t x, int32_t y, float r, float g, float b);
void getcolorf(int32_t x, int32_t y, float *r, float *g, float *b);
void setcolorundo(int32_t x, int32_t y, float r, float g, float b);
void restorecolors();
void clearcolorundo();
void calcshadows();
int32_t shadeat(int32_t x, int32_t y);
void setshade(int32_t x, int32_t y, int32_t value);
float cellshade(int32_t x, int32_t y);
int32_t findmassobj(float x, float h, float y);
float treecover(float x, float y);
int32_t loadterrcol(const char *path);  // cell colours from a TGA picture; 0 when it cannot be read
void recolourall(int32_t snowline);
// 1 while terraincolor draws from the effects' generator instead of the
// runtime one (the whole map coloured for a shown battle).
extern int32_t groundfxdraws;
