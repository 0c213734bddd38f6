// A small battle: an empty game with made-up types, a 60 x 30 field in
// province 1 and two sides, defender 5 (right) and attacker 6 (left).
#pragma once
#include <cstdint>
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

enum {
  DEF = 5,
  ATT = 6,
  BLAND = 1,
  T_MAN = 6950,    // size 2, 10 hp, 12 action points
  T_GIANT = 6951,  // size 6
  T_SPRITE = 6952, // size 0
  T_IMP = 6953,    // size 1
  T_GHOST = 6954,  // ethereal, size 2
};

// The game, the types and an empty field of w x h (the driver's state set).
void battlegame(int32_t w = 60, int32_t h = 30);
// A living unit of the type for the owner in the battle province, placed on
// the square (x, y) when x is 0 or more.
int32_t fieldunit(int32_t mnr, int32_t owner, int32_t x = -1, int32_t y = -1);
int32_t fieldcom(int32_t mnr, int32_t owner, int32_t x = -1, int32_t y = -1);
int32_t draws(uint32_t seed, int32_t (*fn)());  // draws fn takes from the seed
// The generator's position as one number, to count draws between two points.
int64_t randposition();
