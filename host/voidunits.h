// Small unit rules of the Void: insanity, its horrors, and random animated
// monsters.
#pragma once
#include <cstdint>

// Gives insanity (ability 309); mode 1 ignores immunity, mode -1 reduces
// sooner. The amount given, or 0 for an immune or invalid unit.
int32_t addfx309(int32_t unr, int32_t amount, int32_t mode);
// The horror of the Void's level: its monster type, with the number in count.
int32_t voidhorror(int32_t level, int32_t *count);
// A random animated monster type; with the chance one of the greater ones.
int32_t randmanikin(int32_t a, int32_t b, int32_t chance);
