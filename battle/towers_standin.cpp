// Stand-in until missile fire lands: the towers hold their fire.
#include "battle/towers.h"

void towerfire(int32_t) {}
