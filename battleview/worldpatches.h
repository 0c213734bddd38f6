// The ground of the battlefield as patches of 16 x 16 cells, each kept as a
// compiled list at one of five levels of detail and dropped when the cells
// under it change; the block measures that merge flat, evenly coloured
// blocks into single quads, and the flattening of nearly flat blocks before
// a battle. What a list is belongs to the window (patchlist_hooks); without
// one nothing is compiled and only the bookkeeping runs.
#pragma once
#include <cstdint>

enum {
  PATCHCELLS = 16,   // cells along a patch's side
  PATCHSIDE = 64,    // patches along the fixed grid's side
  PATCHLEVELS = 5,   // levels of detail, 0 coarsest
};

// List names per patch and level, index ((px << 6) + pz) x 5 + level; 0 not built.
extern uint32_t patchlists[PATCHSIDE * PATCHSIDE * PATCHLEVELS];
extern int32_t patchlistsvalid;  // 1 once drawworld zeroed the table

// Detail settings: the radius of drawn patches and the distances beyond
// which a patch drops to the next coarser level.
extern float worldrange, worldlod1, worldlod2, worldlod3, worldlod4;

// One corner of a ground quad as it is compiled.
struct groundvertex {
  int32_t r, g, b;    // the cells' mean stored colour
  float s, t;         // tile texture coordinates
  const float *n;     // the stored normal, 3 floats
  float x, y, z;
};

// What a patch list is: opened, filled with quads (four vertices each),
// closed, called and dropped.
struct patchlisthooks {
  uint32_t (*open)();  // a new list being compiled; its name, 0 when none could be made
  void (*vertex)(const groundvertex &v);
  void (*close)();
  void (*call)(uint32_t list);
  void (*drop)(uint32_t list);
};
extern patchlisthooks patchlist_hooks;

void freepatch(int32_t px, int32_t pz);
void dirtycell(int32_t x, int32_t y);  // the 3 x 3 patches around the cell's
void dirtyregion(int32_t x0, int32_t y0, int32_t w, int32_t h);
void freeworldlists();
// The patches around the camera within the viewed cells, compiled where
// needed and called; the window sets the ground's GL state around it.
void drawpatches(float camx, float camz, int32_t x0, int32_t z0, int32_t x1, int32_t z1);
int32_t patchlevel(float d);  // the level of a patch at axis-summed distance d
// DHFP: draw heightfield patch x0 .. x1 along x from z0, with blocks down to b cells.
void DHFP(int32_t x1, int32_t x0, int32_t z0, int32_t b);

float hfblockdev(int32_t x, int32_t y, int32_t s, int32_t step);  // largest height deviation from the mean
float MaxColDev(int32_t x, int32_t y, int32_t s);  // largest channel range of the block's colours
void avgcolor(int32_t x, int32_t y, int32_t s, int32_t *r, int32_t *g, int32_t *b);
// OptimizeWorld's flattening; the window registers it as the heightfield's hook.
void flattenworld();
