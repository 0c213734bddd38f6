// What the battle rules ask of the battle view's burning places and sprites.
#pragma once
#include <cstdint>

#include "battleview/battlespr.h"

void catchfire(int32_t unr);  // a unit on a burning place may catch fire
