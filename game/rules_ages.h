// Life spans and ages: how long a type lives, how long a commander's magic
// lets him live, how old he is for his kind, and how old a new unit starts.
#pragma once
#include <cstdint>

int32_t montypeage(int32_t mnr);    // natural life span in years
int32_t unitlifespan(int32_t unr);  // with the commander's magic
int32_t oldage(int32_t unr);        // old-age level 0..6
// Age in years of a newly made unit of the type; draws once when the type
// has a random extra age.
int32_t startage(int32_t mnr);
