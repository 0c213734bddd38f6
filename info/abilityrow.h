// What the ability icon row of the unit box shows: the icons of a unit in
// their order with their help texts, how they are spaced to fit the box,
// and the rows of the random magic box. The screen only draws these.
#pragma once
#include <cstdint>

enum {
  ROWICONS = 300,     // entries of one row at most
  ICONHELPLEN = 200,  // a help text, the end included
  ROWWIDTH = 500,     // the width the row must fit
  ROWSPACING = 20,    // the spacing of a row that fits
  RESSHEET = 10,      // the ability icons, numbered as the help texts are keyed
  MISCSHEET = 27,     // the path, random-magic and research icons
  RANDMAGICACTION = 4,
};

// One icon of the row; a commander's path, random-magic and research icon
// carries its level as small text beside it (small >= 0).
struct rowicon {
  int16_t sheet, sprite;
  int32_t action;
  int16_t copies;  // drawn 10 apart
  int16_t small;   // -1 none
  char help[ICONHELPLEN];
};

struct iconrow {
  int32_t n = 0;       // entries
  int32_t coms = 0;    // the first coms entries are the commander part
  rowicon icon[ROWICONS];
};

// The icons of the unit (mnr -1: its own type); empty when neither gives a
// type or the unit has no owner. randmagic is the random-magic value.
void abilityiconlist(int32_t unr, int32_t mnr, int32_t randmagic, iconrow &row);
// The count of the measuring pass: two for each commander entry, one for
// each ability copy.
int32_t iconcount(const iconrow &row);
int32_t iconspacing(int32_t count);  // 20, or 500 / count when 20 each does not fit
// The x of every drawn copy in order (at most max), laid out with the
// spacing; the count of positions.
int32_t iconpositions(const iconrow &row, float *x, int32_t max);

// One row of the random magic box: the paths (bit p for path p 0..8) and
// the chance, a level above 100 per hundred.
struct randmagicrow {
  uint32_t paths;
  int32_t chance;
};
enum { RANDMAGICROWS = 40 };
int32_t randommagicrows(int32_t mnr, randmagicrow *rows, int32_t max);
int32_t randmagiclevel(int32_t chance);    // (chance + 99) / 100
int32_t randmagicpercent(int32_t chance);  // at most 100
