// Creating a new game.
#pragma once
#include <cstdint>

// Creates a new game named gname (none: asks) from the new-game options;
// net 1 for the network server. With out given, the new game's name goes
// there, empty when cancelled. 1 created, 0 cancelled.
int32_t cng(const char *gname, int32_t net, char *out);
// Extra design points of a computer player's god at the computer level.
int32_t aigodpoints(int32_t level);
// A disciple whose team leader is imprisoned starts dormant, off the map.
void imprisondisciples();
// Has every human kingdom design its god for the game; always 1.
int32_t designhumangods(int32_t era, const char *gname);
// The god design of one human kingdom (dg of the screens), set by start-up;
// none stops the program, since without a window no god can be designed.
extern int32_t (*designgod)(int32_t n, int32_t era, int32_t tosaved, const char *gname, int32_t mode);
