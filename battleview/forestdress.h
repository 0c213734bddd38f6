// The dress of a forest battlefield: trees round the battle's squares and
// undergrowth among them on cells the field left empty. It is no game
// object: nothing fights, burns or stands in its way, and it is chosen by a
// fixed hash of the cell, never by a generator, so a battle shown with it is
// the battle fought without it.
#pragma once
#include <cstdint>

// The squares' cells are x0 <= x < x1, z0 <= z < z1.
struct dressrec {
  int32_t on;
  int32_t x0, z0, x1, z1;
};
extern dressrec forestdress;

enum {
  DRESSMARGIN = 3,  // cells round the squares that get no trees
  DRESSVIEW = 40,   // cells behind the squares, towards the first camera, without trees
};

// Dresses the field of a battle in a province of the terrain bits (a forest
// not at sea nor in a cave) whose squares start at cell (x, z); otherwise
// takes the dress off.
void dressbattle(uint32_t terrain, int32_t x, int32_t z, int32_t w, int32_t h);
void undress();
// The box the dress stands on an empty cell, 0 none.
int32_t dressbox(int32_t x, int32_t z);
