// Hosting one turn of a saved game.
#pragma once
#include <cstdint>

// Processes one turn of the game: its master file and every player's orders
// file in, the next turn's master and turn files out. turn is the turn the
// caller knows (-1 none), only logged. Returns 0; faults end the program.
int32_t hostturn(const char *gname, int32_t turn);
