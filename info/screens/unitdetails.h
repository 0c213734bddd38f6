// The detailed statistics box of the unit box.
#pragma once
#include <cstdint>

// ds: "detailed statistics" of statistic index (the unit box's code - 10) for
// the unit (-1: the type's basic value only) of type mnr.
void ds(int32_t unr, int32_t mnr, int32_t index);
