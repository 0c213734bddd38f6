// The conversions of the Alchemy screen: two astral pearls for one gem, two
// gems for one pearl, in the treasury of the province's fort owner.
#pragma once
#include <cstdint>

enum { GEM_WATER = 2, GEM_ASTRAL = 4, GEM_BLOOD = 7 };

// 1 done, 0 too few to convert or no such conversion (pearls and blood slaves).
int32_t pearlstogem(int32_t knr, int32_t path);
int32_t gemtopearl(int32_t knr, int32_t path);
