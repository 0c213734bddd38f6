// The spread of a god's orvane over the provinces.
#pragma once
#include <cstdint>

// One point of kingdom k's orvane starting at province lnr; str is the
// strength it may reach (-9999 pushes the owner's orvane back).
void plopp(int32_t k, int32_t lnr, int32_t str);
