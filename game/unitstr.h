// Strength estimate of one unit, the plain number the computer players and
// the province sums compare armies by.
#pragma once
#include <cstdint>

int32_t unitstr(int32_t unr);  // at least 5; 0 for a negative unit
