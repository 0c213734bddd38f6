// Creating a new game.
#pragma once
#include <cstdint>

// Creates a new game named gname (none: asks) from the new-game options;
// with out given, the new game's name goes there, empty when cancelled.
void cng(const char *gname, int32_t mode, char *out);
