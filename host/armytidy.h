// Keeping a commander's army valid after battles and changes of body, the
// astral mages who catch an enemy scrying on their province, and who enters
// the arena.
#pragma once
#include <cstdint>

#include "host/badorders.h"

// Squads holding a living undisciplined unit get a fixed position (state 3).
void fixundisc(int32_t cnr);
// A squad mixing mindless (morale 50) units with others loses the smaller
// group; on a tie the others leave.
void splitmor50(int32_t cnr);
// 1 when a mage of another owner in lnr caught the scrying mage cnr, who
// becomes feeble minded; the text goes into message msg, or a new one when
// msg is negative.
int32_t astralcord(int32_t cnr, int32_t lnr, int32_t msg);
// Arena contestants: one per owner, those with ability 239 chosen first;
// the others with the arena order lose it.
int32_t arenacount();
