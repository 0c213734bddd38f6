// The height board (randboard): one rectangular grid of float heights, shared
// by the random map generator and the battle map generator. There is one
// board at a time.
#pragma once
#include <cstdint>

struct randboardrec {
  int32_t width;   // cells per row; 512 until the first InitRandboard
  int32_t height;  // rows
  float outside;   // what GetLevel answers outside the board
  float *cells;    // width x height heights, index y x width + x; none while no board exists
};
extern randboardrec randboard;

typedef void (*boardprogress)(int32_t value);

// Replaces any board; unless start is exactly -1.0 every cell becomes
// start + (randomf() - 0.5) x noise, in index order.
void InitRandboard(int32_t width, int32_t height, float start, float noise);
void freerandboard();
float GetLevel(int32_t x, int32_t y);
void PutLevel(int32_t x, int32_t y, float level);
// Adds a paraboloid cap of radius r, full peak at the centre.
void bumpboard(int32_t cx, int32_t cy, int32_t r, float peak);
// Fractal sum of bump layers, each half the radius and four times the count.
void fractalboard(float roughness, boardprogress progress);
// One cluster of bumps around the centre: a hill, a crater or both.
void hillboard(int32_t cx, int32_t cy, int32_t r0);
// Pulls the rectangle towards two inclined planes through its mean; big
// receives the number of cells clamped to the deviation limit.
void smoothboard(int32_t x0, int32_t y0, int32_t w, int32_t h, float slopemax, float devmax, int32_t *big);
// Create random heights: a whole height field copied into out; no board is
// left afterwards.
void CRH(int32_t width, int32_t height, float *out, float start, float roughness, int32_t hills,
         boardprogress progress);
