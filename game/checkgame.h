// The consistency check of the whole game state: stops the program with a
// precise message on a broken record or built-in row, or mends a few unit
// and commander faults on the spot.
#pragma once
#include <cstdint>

// Level 0: the guard words only. 9: also the province neighbours and taxes.
// Any other level of 1 or more: everything.
void checkgame(int32_t level);
// What level 9 would stop on, without stopping: the first fault of the
// province neighbours and taxes, or null when there is none.
const char *landfault();

// The battle view's height-field block while it is allocated, so that the
// check can verify its guards; the battle view sets and clears it.
extern const void *checkedheightfield;

// Set once the guard words have been seen holding their value; before that
// a changed guard means only that the program has not armed them yet.
extern int32_t guardsarmed;
