// The in-game Settings menu and the game's active mods.
#pragma once
#include <cstdint>

// The menu; the last five are handed to the orders file writer. It leaves
// the turn screens' exit request (quitflag) set when the turn is left.
void settingsmenu(int32_t kingdom, const char *gname, int32_t turn, int32_t gamenbr, int32_t reserved, int32_t turnkey);
void gamesettingsbox();  // the "Game Settings" box of the game in play
void activemods();  // the "Active Mods" box of the game's enabled mods
