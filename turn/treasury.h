// The nation's gem treasury and the gems its commanders carry.
#pragma once
#include <cstdint>

// Gems the commander carries, all kinds added; 0 without a body.
int32_t comgems(int32_t cnr);
// "Pool gems": the gems of the path that the player's commanders carry in
// the player's lab provinces go into the treasury; the number moved.
// Named mercenaries keep theirs.
int32_t PG(int32_t pl, int32_t path);
