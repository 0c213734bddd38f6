// Every table the game reset touches, for the reset tests: filled with
// garbage before a reset, hashed after it.
#pragma once
#include <cstdint>

// Writes the pattern into every field that the reset gives a value.
void dirtystate(uint8_t pattern);
// One hash over all the shared tables and counters.
uint32_t statehash();
