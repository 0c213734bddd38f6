/*
 * Finds where a unit's figure stands by counting the units in its square and its place among them,
 * then looking both up in figurelayout. The count stops at the first negative slot, so squares
 * must be filled from slot 0 without gaps.
 */
#include "battleview/figures.h"

#include "battle/battlemap.h"
#include "battle/grid.h"
#include "battleview/sqfx.h"
#include "game/records_unit.h"

const figurespot figurelayout[7][7] = {
    {},
    {{16, 26}},
    {{6, 17}, {18, 28}},
    {{5, 14}, {22, 21}, {13, 29}},
    {{4, 14}, {19, 19}, {12, 24}, {8, 20}},
    {{4, 14}, {19, 19}, {6, 24}, {18, 15}, {23, 22}},
    {{4, 14}, {19, 17}, {6, 24}, {18, 13}, {23, 22}, {15, 26}},
};

int32_t unitfigure(int32_t unr, int32_t *fx, int32_t *fy) {
  if (unr < 0 || unr > highestunit) return 0;
  int32_t x = unit[unr].x, y = unit[unr].y;
  if (!onfield(x, y)) return 0;
  const bgsquare &sq = bgsq[x][y];
  int32_t n = 0, k = 0;
  while (n < SQSLOTS && sq.u[n] >= 0) {
    if (sq.u[n] == unr) k = n;
    n++;
  }
  *fx = figurelayout[n][k].x, *fy = figurelayout[n][k].y;
  return 1;
}

// For the second of two units, spot (18, 28) gives offsets of 0.0625 and 0.375 from the square's
// coordinates, before bgorigin is added.
void unitpos3d(int32_t unr, float *x, float *y) {
  *x = *y = -1;
  if (unr < 0 || unr > highestunit) return;
  const int32_t sx = unit[unr].x, sy = unit[unr].y;
  if (!onfield(sx, sy)) return;
  const bgsquare &sq = bgsq[sx][sy];
  int32_t n = 0, k = -1;
  while (n < SQSLOTS && sq.u[n] >= 0) {
    if (sq.u[n] == unr) k = n;
    n++;
  }
  // Unlike in unitfigure, a unit its square does not list gets no place and keeps -1, -1.
  if (k < 0) return;
  *x = sx + figurelayout[n][k].x / 32.0f - 0.5f + bgorigin.x;
  *y = sy + figurelayout[n][k].y / 32.0f - 0.5f + bgorigin.y;
}
