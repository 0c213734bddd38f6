// A small battlefield for the casting tests: an empty game with made-up
// types, a 40 x 20 field in province 1 and two sides, 5 (right) and 6 (left).
#pragma once
#include <cstdint>

enum {
  CF_DEF = 5,
  CF_ATT = 6,
  CF_LAND = 1,
  CF_MAN = 6960,    // size 2, 10 hp, no encumbrance
  CF_BIG = 6961,    // size 2, 20000 hp: scores far beyond 32 bits
  CF_ARCHER = 6962, // carries a bow
};

void castgame(int32_t w = 40, int32_t h = 20);
int32_t castunit(int32_t mnr, int32_t owner, int32_t x, int32_t y);  // a living unit on the square
int32_t castcom(int32_t mnr, int32_t owner, int32_t x, int32_t y);   // a commander on the square
// A spell row past the shipped ones: damage effect 2 on one square, range 30.
int32_t castspellrow(int32_t row, const char *name, int32_t path, int32_t pathlevel, int32_t fatigue);
