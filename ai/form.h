// The computer players' armies: squads of a commander and their battle set-up.
#pragma once
#include <cstdint>

// The squad of the commander's slot 0..4, a free one of his owner stored
// there first when the slot is empty; -1 for a bad commander or slot.
int32_t getcomsquad(int32_t cnr, int32_t slot);
// Random battle positions and orders for his squads, and his own place.
void aisetbatorders(int32_t cnr);
