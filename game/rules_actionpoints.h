// Action points and encumbrance of a unit, on the map and in battle.
#pragma once
#include <cstdint>

// Action points, at least 2; battle adds the terms that count only there.
int32_t getmaxap(int32_t unr, int16_t battle);
// Encumbrance, at least 0; armor weighs twice in battle and not at all on a
// mount's back on the map.
int32_t getenc(int32_t unr, int16_t battle);
