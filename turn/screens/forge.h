// The "Forge Magic Item" screen: the items of one slot class that a
// commander could forge, by construction tier.
#pragma once
#include <cstdint>

// For commander cnr in province lnr; bit 0 of mode makes the order monthly.
// Returns when the player leaves or has chosen an item.
void forge(int32_t lnr, int32_t cnr, int32_t mode);
