// One melee attack of a unit on a battlefield square.
#pragma once
#include <cstdint>

int32_t atkman(int32_t unr, int32_t x, int32_t y);  // hits landed
