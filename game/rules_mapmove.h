// How far a unit and an army move on the map in one month.
#pragma once
#include <cstdint>

int32_t getmapmove(int32_t unr);
// The slowest of the commander and the units of his squads standing with him;
// 0 for a commander without a living unit.
int32_t armymapmove(int32_t cnr);
