// The battle view's two display switches that the fast-graphics option
// sets (the first to 0, the second to 1); their meaning is the battle view's.
#pragma once
#include <cstdint>

extern int32_t bvdisplay[2];
