// Missile fire of a unit.
#pragma once
#include <cstdint>

// Fires the unit's missile weapons at the square: -2 when none could fire,
// else the result of the last one fired (0 or more).
int32_t shoot(int32_t unr, int32_t x, int32_t y);
// Fires the missile weapon of slot 0..7 at the square; its hits, 0 none.
int32_t fireweapon(int32_t unr, int32_t slot, int32_t x, int32_t y);
