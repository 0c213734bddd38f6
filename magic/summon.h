// Summoning codes: a monster type, a random kind or a monster tag, turned
// into the monster type to create.
#pragma once
#include <cstdint>

// The type for the code; -1 for reanimation without corpses, 0 for a bad
// code. comflag, when given, tells whether the type comes as a commander.
int32_t dosummon(int32_t owner, int32_t lnr, int32_t code, int32_t *comflag);
