// How well a unit sees in the dark, and what the darkness of its province costs it.
#pragma once
#include <cstdint>

int32_t getdarkvision(int32_t unr);  // percent; 100 sees fully
int32_t darkpenalty(int32_t unr);    // taken from attack, defence and precision
