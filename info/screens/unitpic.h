// A monster type's picture as a box item of a given height in pixels,
// whatever size the unit sheet keeps it at.
#pragma once
#include <cstdint>

// At most px high and px wide: a wide picture is made lower.
int32_t boxunitpic(int32_t action, int32_t mnr, int32_t mode, float px);
