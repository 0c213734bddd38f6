// Prices of monster types: gold from leadership, magic, priesthood and
// spying when the table asks for it, resources from weapons and armor, and
// the upkeep a unit's price sets.
#pragma once
#include <cstdint>

// Raw gold cost of a type ("get monster cost"); as a commander its
// qualities count, optimistic picks the best path of each random magic.
int32_t gmc(int32_t mnr, int32_t ascom, int32_t optimistic);
// Gold cost as charged: a commander's mixes the pessimistic and optimistic
// reckoning and is cut down to a multiple of 5, as is a unit's above 30.
int32_t getgcost(int32_t mnr, int32_t ascom);
int32_t getrescost(int32_t mnr);   // resource cost
int32_t getupkeep(int32_t unr);    // gold value the unit's upkeep is based on
int32_t getlabcost(int32_t nation);     // laboratory, 500 unless the nation says
int32_t gettemplecost(int32_t nation);  // temple, 400 unless the nation says
