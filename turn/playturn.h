// Playing a named game: the Play a Nation screen, and hosting the game at
// once (--host, --finalhost) or turn after turn (--superhost).
#pragma once
#include <cstdint>

#include "foundation/random.h"

// 0 keep playing; 1 leave the province view for the nation list; 2 leave
// playturn back to its caller.
extern int32_t quitflag;

// The Play a Nation screen of the turn screens, which register it when they
// start; it returns when the player leaves the list. Unset without a window.
extern void (*playturn_screen)(const char *gname);

// Plays the game. With --host or --finalhost it hosts one turn and ends the
// program; with --superhost it hosts again and again; otherwise, with a
// window, the Play a Nation screen. Returns when that screen is left, or at
// once in a text-only run that does not host.
void playturn(const char *gname);

// One hosting as the Host button and the hosting options do it: the
// --preexec command, hostturn and the --postexec command. A command that
// cannot be started shows "Failed to execute user command"; hosting goes on.
void hostgame(const char *gname, int32_t turn);

// The game generator as start-up left it. The Host button hosts from it, as
// a text-only host of the same files starts from it in a process of its
// own: what the screens of the turns drew before never changes the game.
extern randstate startgenerator;

// The turn of the game's files: of the master file, else of the first
// nation's turn file that opens; -1 when none does.
int32_t currentturn(const char *gname);
