// The "Alchemy" screen: gems through astral pearls, two for one.
#pragma once
#include <cstdint>

// For commander cnr in province lnr, with the treasury of its fort owner.
void alch(int32_t lnr, int32_t cnr);
