// How a game ends: nations that lose their last province or orvane are
// taken out, the victory condition crowns a winner, and the next hosting
// stops at a game that has one.
#pragma once
#include <cstdint>

// Takes the kingdom out: a human keeps one last turn file (CTRL_ELIMINATED),
// its provinces and forts go to the independents, its orvane fades when
// nobody of its team is left, and every unit of it dies.
void eliminate(int32_t k);
// Kills every living unit of the kingdom, twice for one that comes back.
void killall(int32_t k);
// This turn's victory points of each kingdom: throne levels counted for
// the team leader of the fort holder, or of the claimer in a thrones game.
void victorypoints(int32_t vp[]);
// The stories of the end, for the tests: the winner's own text.
extern const char *const victorytext;
