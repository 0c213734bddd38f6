// The detailed statistics of a unit or a monster type.
#pragma once
#include <cstdint>

void ds(int32_t unr, int32_t mnr, int32_t index);
