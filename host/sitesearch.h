// Searching provinces for magic sites.
#pragma once
#include <cstdint>

// Reveals for kingdom p and its allies the sites of the path up to the level
// in the province; the number of sites found. 0 for a negative p, lnr or path.
int32_t setsiteknown(int32_t p, int32_t lnr, int32_t path, int32_t level);
