// The settings of a new game from the new-game options, and the era asked
// for in text-only mode.
#pragma once
#include <cstdint>

// Thrones of level 1, 2 and 3 to place (for the victory-point kinds the
// provinces of 1, 2 and 3 points); the province set-up reads them.
extern int32_t thronecount[3];

// Type 1 for a game of one human player, 2 for more; players counts the
// human and computer players.
void setgametype(int32_t type, int32_t players);
// The era 1..3, or 0 when none was chosen: from the screen when there is a
// window, else read from standard input.
int32_t selectera(int32_t check);
// The Select Era screen, which the screens layer sets when it starts.
extern int32_t (*selecterascreen)(int32_t check);
// The Game Settings screen, which the screens layer sets: 1 Ok, 0 Cancel.
extern int32_t (*gamesettingsscreen)(int32_t mode);
