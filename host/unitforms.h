// Units that take another form by terrain or after a battle.
#pragma once
#include <cstdint>

void dowatershape();               // units in sea provinces take their water form
void shapechangefx(int32_t unr);   // settles a shape change after a battle
