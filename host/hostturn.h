// Hosting one turn of a saved game.
#pragma once
#include <cstdint>

#include "game/records_numbers.h"

// The key that binds orders files to the turn they answer: read from the
// master file, carried by every orders file, drawn anew for the turn files.
extern int32_t turnkey;
// 1 for each kingdom whose orders file was taken in this hosting.
extern int16_t playedturn[MAXKINGDOMS];

// Processes one turn of the game: its master file and every player's orders
// file in, the next turn's master and turn files out. turn is the turn the
// caller knows (-1 none), only logged. Returns 0; 1 when the game is over and
// the process goes on with other work (the network server), and then nothing
// was written. Faults of the game's own files end the program; a player's
// orders file that cannot be used is refused and the player told.
int32_t hostturn(const char *gname, int32_t turn);
