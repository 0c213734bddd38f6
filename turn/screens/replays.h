// Battle replays in the battle view.
#pragma once
#include <cstdint>

// Replays the n-th battle (0-based) of pl's turn file; the game state is
// cleared before and after, the caller restores it.
void Playvcr(int32_t pl, const char *gname, int32_t n);
// The battles listed under province lnr among the count replays of pl's
// turn file; replays the chosen one.
void viewvcrs(int32_t pl, int32_t lnr, int32_t count, const char *gname);
