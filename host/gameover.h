// The end of a game while it is being hosted.
#pragma once
#include <cstdint>

// Set when the game ended in a process that goes on with other work; the
// hosting stops where it is and writes nothing. hostturn clears it.
extern int32_t hostgameover;

// The window's Game Over screen, which the screens register: 1 when hosting
// goes on, 0 when the program is to end.
extern int32_t (*gameover_screen)();

// The game being hosted, whose files endgame names; hostturn sets it.
void setendgamename(const char *gname);

// A text-only host or player's program ends normally; the network server
// only stops hosting this game and returns to its other games. A text-only
// run of --superhost first names the scores page and the statistics files
// it leaves.
void endgame();
