// The monster types that the summoning rituals draw from: unique beings by
// kind, and the Foul Spawn with their rarer kin.
#pragma once
#include <cstdint>

enum { UNIQUEBEINGROWS = 20, UNIQUEBEINGTYPES = 6, FOULSPAWNROWS = 4, FOULSPAWNTYPES = 10 };

struct uniquebeingrow {
  int16_t kind;   // -1 marks the END row
  int8_t draws;   // random(draws) picks the type; 0 draws nothing and gives the first
  int16_t types[UNIQUEBEINGTYPES];
};
extern uniquebeingrow uniquebeings[UNIQUEBEINGROWS];

// Row 0 the common spawn, row 1 the rarer beasts.
struct foulspawnrow {
  int8_t count;  // types in the row; -1 marks the END row
  int16_t types[FOULSPAWNTYPES];
};
extern foulspawnrow foulspawns[FOULSPAWNROWS];
