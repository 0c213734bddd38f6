// Moving on the battlefield: steps, the path rule round obstacles, flights
// and strikes at the squares around a unit.
#pragma once
#include <cstdint>

// One step to the neighbouring square: 1 moved, 2 struck instead, -1 off the
// field, -2 cannot enter, -3 no action points, -4 too tired, -5 blocked, -6
// in a special state. strikefriends lets a full square of friends be struck.
int32_t move(int32_t unr, int32_t dx, int32_t dy, int32_t strikefriends);
int32_t movestep(int32_t unr, int32_t dx, int32_t dy);  // move without striking friends
// One step towards the square; 1 when the unit moved or struck.
int32_t oneautomove(int32_t unr, int32_t tx, int32_t ty, int32_t strikefriends);
// The step round an obstacle ("find battle path"): 0 none, 1 a detour step, 2 straight on.
int32_t fbp(int32_t unr, int32_t tx, int32_t ty, int32_t *dx, int32_t *dy);
int32_t flyunit(int32_t unr, int32_t tx, int32_t ty);  // to the square or the nearest free one
int32_t automeele(int32_t unr);   // strikes an adjacent enemy; 1 when it did
int32_t automelee2(int32_t unr);  // strikes any adjacent unit, horror-marked first
int32_t strikewithfx(int32_t unr, int32_t x, int32_t y);  // one melee attack with its cost
