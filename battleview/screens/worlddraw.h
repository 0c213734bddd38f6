// The battlefield's ground in the window: the tile texture, the GL side of
// the patch lists, the movement grid and the hooks the window registers so
// that changed cells rebuild their patches.
#pragma once
#include <cstdint>

extern uint32_t tiletex;  // the ground tile texture, 0 none

// The ground tile of a field of the terrain bits: forest floor, sand of a
// waste, mud of a swamp, dirt of a cave, snow where it is cold (cold 2 or
// more), grass otherwise; the grass tile when the terrain's is missing.
void choosetiletex(uint32_t terrain, int32_t cold);

void settiletexlimit(int32_t side);  // the tile texture's largest side, 0 no limit
void freetiletex();
void groundstate();  // the GL state the ground is drawn in
// Lines outlining nx x ny squares of side step from (x0 + off, y0 + off),
// lift above the ground.
void drawgrid(int32_t x0, int32_t y0, int32_t nx, int32_t ny, float step, float off, float lift);
// The window's hooks: patch rebuilding and flattening of the heightfield,
// GL lists for the patches, billboard edges and the tree models.
void registerworldhooks(int32_t firsttree);
