// Per-turn unit effects of the battle turn start.
#pragma once
#include <cstdint>

void unitroundfx(int32_t unr);  // one turn of lasting effects on the unit
void endbattlehp(int32_t unr);  // takes off the battle-only hit point bonuses
