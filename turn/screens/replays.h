// Watching the battles of the turn again: one replay through the battle
// engine and the battle view, and the list of a province's battles.
#pragma once
#include <cstdint>

// Replays the n-th battle (0-based) of pl's turn file. The game state is
// cleared before and after; the caller restores it.
void Playvcr(int32_t pl, const char *gname, int32_t n);
// The battles listed under province lnr among the count replays of pl's turn
// file; the chosen one is replayed, one alone at once. The game state is the
// same afterwards.
void viewvcrs(int32_t pl, int32_t lnr, int32_t count, const char *gname);
