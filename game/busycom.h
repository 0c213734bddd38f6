// Commanders whose map order keeps them, and the stealthy troops of their
// squads, out of the battles of their province.
#pragma once
#include <cstdint>

// 1 when the unit is busy: a commander by his own map order, a plain unit of
// a stealthy type by the order of the commander leading its squad; 0 for a
// negative unit number and for everybody else.
int32_t isbusycom(int32_t unr);
