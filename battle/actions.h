// What a unit does when its turn in a tick comes.
#pragma once
#include <cstdint>

int16_t exeord(int32_t unr);   // carries out the unit's order once; non-zero when it acted
void leavebattle(int32_t unr);  // a routed or retreated unit leaves the field
