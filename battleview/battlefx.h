// What the battle rules ask of the battle view's burning places and sprites.
#pragma once
#include <cstdint>

void catchfire(int32_t unr);        // a unit on a burning place may catch fire
void unlinkbattlespr(int32_t unr);  // the unit's battle sprites let go of it
