// A battle replay of a nation's turn file read for the battle view, which
// fights it again from what it holds.
#pragma once
#include <cstdint>

struct replaybattle {
  int32_t lnr, def, att, castle, seed, lsatt, lsdef, provarg;
  int32_t sums;  // round checksums kept with it, -1 none
};

// Clears the game and reads replay n (0-based) of pl's turn file into the
// tables and its round checksums: 1; 0 when the replay is missing or
// damaged; -1 when the turn file does not open.
int32_t loadreplay(int32_t pl, const char *gname, int32_t n, replaybattle *b);
