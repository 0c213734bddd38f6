// Game names and the list of saved games. A game is a directory under the
// save directory named after it, so only a safe set of names is allowed.
#pragma once
#include <cstdint>

enum { MAXGAMES = 250, GAMENAMELEN = 100 };

extern char gamelist[MAXGAMES][GAMENAMELEN];  // found games, in listing order
extern int32_t hgame;                         // last used index; -1 when empty

// 1 when the text may name a game: 1..99 characters of a-z, A-Z, 0-9, '_'
// and '-', and none of the program's own directory names.
int32_t validgamename(const char *text);

// Appends the valid game names that are directories in dir to the list;
// the caller sets hgame to -1 first.
void findgames(const char *dir);
