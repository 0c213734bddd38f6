// Units and provinces visited in an order that the game's generator decides,
// so that no kingdom is always served first.
#pragma once
#include <cstdint>

#include "game/records_numbers.h"

struct shufflelist {
  int32_t last;    // last index in use, -1 empty
  int32_t cursor;  // next entry nextshuffled* answers
};

// Several phases walk the unit list by index 0 .. last instead of through
// nextshuffledunit.
extern int32_t shuffledunits[MAXUNITS];
extern shufflelist unitshuffle;
extern int32_t shuffledlands[MAXLANDS];
extern shufflelist landshuffle;

// The units 0..highestunit of the owner and province (-1 any), living ones
// unless includedead, commanders' bodies only with comsonly; the count. A
// list of n entries draws exactly n random numbers.
int32_t shuffleunits(int32_t owner, int32_t lnr, int32_t comsonly, int32_t includedead);
int32_t nextshuffledunit();  // -1 at the end

// The provinces 1..landcount whose owner or fort owner is the owner (-1 any),
// with a fort only with fortonly; the count.
int32_t shufflelands(int32_t owner, int32_t fortonly);
int32_t nextshuffledland();  // -1 at the end
