// The burning places of the battle map.
#pragma once
#include <cstdint>

void initburn();     // sets the map's fire cells burning
void spreadfire();
void burnunits();
void burnturn();
// Sum over the burning places with heat: 100 x (heat + 10 x + 3 y).
uint32_t burnchecksum();
