// Hit points of a unit: its maximum, the undying points on top, and what it
// regenerates.
#pragma once
#include <cstdint>

int32_t getmaxhp(int32_t unr);    // at least 1, plus the undying points
int32_t getundying(int32_t unr);  // extra hit points kept above the maximum
int32_t getregen(int32_t unr);    // regeneration in percent of the maximum
int32_t regenhp(int32_t unr);     // hit points regained per round of it, rounded up
