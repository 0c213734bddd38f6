// The burning places of the battle map: heightfield cells that burn, their
// heat falling round by round, setting the units on them alight.
#pragma once
#include <cstdint>

enum { MAXBURN = 2000 };

struct burnrec {
  int16_t heat;  // below 1 a free record
  int16_t x, y;  // heightfield cell
};
extern burnrec burnlist[MAXBURN];
extern int32_t lastburn;  // highest record in use, -1 none

// How hot the cell burns: 3 fire walls and burning map cells, 1 smouldering
// ones, else its objects' burn class; 0 outside the heightfield.
int32_t cellheat(int32_t x, int32_t y);
int32_t isfireflag(int32_t x, int32_t y);  // a permanent fire of the map
void BurnSquare(int32_t x, int32_t y);      // sets the cell alight
void initburn();     // sets the map's fire cells burning
void spreadfire();   // in rain, fire leaps to neighbouring cells
void burnunits();    // units on burning cells catch fire
void burnturn();     // fires cool and go out
// Sum over the burning places with heat: 100 x (heat + 10 x + 3 y).
uint32_t burnchecksum();
