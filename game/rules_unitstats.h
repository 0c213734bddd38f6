// Strength, magic resistance and morale of a unit.
#pragma once
#include <cstdint>

int32_t getstr(int32_t unr);        // at least 0
int32_t getmr(int32_t unr);         // magic resistance
int32_t getmaxmorale(int32_t unr);  // at most 30 but for the mindless; 99 while berserking
