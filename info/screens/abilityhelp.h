// The long help box of one ability icon of the unit box.
#pragma once
#include <cstdint>

enum { ABILITYHELPEXIT = 9 };

void abilityhelp(int32_t unr, int32_t icon);  // loops until Exit
