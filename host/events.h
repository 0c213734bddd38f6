// Small helpers of the random events.
#pragma once
#include <cstdint>

int32_t randnbor(int32_t lnr);  // a random neighbour, -1 when none
