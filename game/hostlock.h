// One host at a time per game: the lock file in the game's directory.
#pragma once

// The lock file's name inside a game's directory.
#define HOSTLOCKNAME ".hostlock"

// Holds the game's host lock for the rest of the run; taking it again for the
// same game does nothing. Fatal, with a message naming the game, when another
// process holds it. A game without a directory has nothing to guard yet.
void lockgamehost(const char *gname);
