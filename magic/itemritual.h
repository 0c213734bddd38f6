// Rituals that a commander's magic items grant.
#pragma once
#include <cstdint>

// The n-th ritual (from 0) granted by the items the commander carries, 0 when none.
int32_t itemritual(int32_t cnr, int32_t n);
