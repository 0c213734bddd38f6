// Stand-in until missile fire lands: nothing can fire, and nothing is drawn.
#include "battle/missile.h"

int32_t shoot(int32_t, int32_t, int32_t) { return -2; }
int32_t fireweapon(int32_t, int32_t, int32_t, int32_t) { return 0; }
