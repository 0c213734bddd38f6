// The orders of a fixed script for the human nations of a hosted game, as a
// player's program would give them from its turn file: every army marches on
// the nearest province of an enemy nation and storms a fort whose walls are
// down, and every capital queues recruits.
#pragma once
#include <cstdint>

enum { SCRIPTQUEUE = 4 };  // troops a capital keeps queued

// Reads the turn file of each human nation of the game gname under
// savepath and writes its orders file for this month. The number of orders
// files written; -1 when a turn file could not be read.
int32_t writescriptorders(const char *gname);
// The script for nation k on the tables as its turn file left them.
void scriptorders(int32_t k);
