// The monthly upkeep of the troops in gold, and the desertions when it fails.
#pragma once
#include <cstdint>

// The upkeep p's troops in provinces cost this month.
int32_t upkeepcost(int32_t p);
