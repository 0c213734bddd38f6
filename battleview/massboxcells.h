// Which mass boxes are drawn around the camera and how: full models near
// it, billboards farther off, thinned by distance and by a fixed hash of the
// cell, in an order that follows the camera's heading so that farther cells
// come first. It reads the game generator's table as a hash and never draws
// from it. A cell without a box of the battle shows the forest's dress
// (forestdress.h). The window draws what is chosen (massboxdrawer).
#pragma once
#include <cstdint>

// Distance settings: models to mbnear, thinned models to mbmid, billboards
// to mbbillboard, thinned billboards to mbfar.
extern float mbnear, mbmid, mbbillboard, mbfar;

// What is drawn of a cell's box: every n-th object as a model or a billboard.
struct massboxdrawer {
  void (*models)(int32_t box, int32_t x, int32_t z, int32_t n);
  void (*billboards)(int32_t box, int32_t x, int32_t z, int32_t n);
};

// The drawing radius: mbfar, within the fog's end plus 2 when fog is on.
float massboxrange(int32_t fogon, float fogend);
// Every cell of the viewed rectangle within range, with its box's draws.
void massboxcells(float camx, float camz, int32_t x0, int32_t z0, int32_t x1, int32_t z1, float range, float yaw,
                  const massboxdrawer &d);
// Whether a box number can be drawn; a number above the highest box is
// reported and refused.
int32_t mbdrawable(int32_t box, int32_t x, int32_t z);
