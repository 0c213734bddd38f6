// Strength estimates of monster types, commanders and provinces.
#pragma once
#include <cstdint>

// Strength of a fresh unit of the type; 10 when no unit can be made.
int32_t monstr(int32_t mnr);
