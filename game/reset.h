// The game reset: every shared table brought to the empty state that new
// games, the file readers and the replay viewers start from.
#pragma once
#include <cstdint>

// Resets the whole game state; with clearmessages set the message store and
// the letters are emptied too.
void cleargame(int16_t clearmessages);

// Empties the game part of provinces 0..1504; the map part stays.
void clearlands();

// The battle end rule of the battle engine (1: exhausted units do not count
// as present); 0 after a reset, kept in replay records.
extern int32_t endcondition;

// Lists of higher layers whose last index the reset sets to -1. Each layer
// registers its function when it starts; an unset hook is skipped.
struct resethooks {
  void (*battlesprites)();   // the battle sprite table
  void (*newgameplayers)();  // the new-game participant list
  void (*burninglist)();     // the battle's burning squares
};
extern resethooks reset_hooks;
