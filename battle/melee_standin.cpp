// Stand-in until melee lands: the attack lands nothing (its caller still
// charges the action points).
#include "battle/melee.h"

int32_t atkman(int32_t, int32_t, int32_t) { return 0; }
