// The mercenary bid box: one company of the month, and the player's bid.
#pragma once
#include <cstdint>

// Company mercnr (0..4) as kingdom player sees it; lnr is the province where
// a hired company is wanted.
void mercbox(int32_t mercnr, int32_t player, int32_t lnr);
