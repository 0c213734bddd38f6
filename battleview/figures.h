// Where the figures of a square stand: places in 1/32 of a square from its
// corner, by the number of units in the square and the unit's place among them.
#pragma once
#include <cstdint>

struct figurespot {
  int8_t x, y;
};
// Row n (1..6) for n units, column k for the k-th of them; the rest is 0.
extern const figurespot figurelayout[7][7];

// The figure's place of a unit on the field, 1 when it stands on a square of
// the field (place 0 when its square does not list it), else 0.
int32_t unitfigure(int32_t unr, int32_t *fx, int32_t *fy);
