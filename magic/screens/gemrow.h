// The gem row of a kingdom that the magic screens and the forge, alchemy and
// empowerment menus show above their choices.
#pragma once
#include <cstdint>

// Adds eight gem icons, fire .. blood slaves, each with the kingdom's count,
// as one row of the box being built.
void drawgems(int32_t k);
