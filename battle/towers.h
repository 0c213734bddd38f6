// The castle towers of a siege.
#pragma once
#include <cstdint>

void towerfire(int32_t player);  // the player's towers fire
