// Nation A's orders file of a test game as a player edits it by hand: the
// month as A's program shows it (the turn file read, the scenario's letter of
// gold paid), the player's edit, the file saved, and the clock the host's
// generators start from fixed.
#pragma once
#include <cstdint>
#include <functional>

// For the game gname under savepath, written by writetestgame: reads A's
// turn file, runs edit on the tables and writes A's orders file, then seeds
// the generators from clock. False when the turn file could not be read.
bool handorders(const char *gname, const std::function<void()> &edit, uint32_t (*clock)());
