// The pictures of the monster types: a standing and an attack frame of the
// installed art package each, which the data tool draws into the unit sheet.
#pragma once
#include <cstdint>

enum { UNITARTROWS = 7001 };

struct unitartrow {
  const char *pic;     // standing frame, a path under the package's images/units/; none: no picture
  const char *attack;  // attack frame; none: the standing frame again
  uint32_t tc;         // 0xRRGGBB in place of the pictures' magenta team colour
  int16_t scale;       // percent of the package's size; -1 marks the END row
};
extern unitartrow unitart[UNITARTROWS];

// Where the unit sheet keeps the pictures: after the drawn figures, two
// entries (standing, attack) for every row with a picture, in row order.
enum { UNITARTFIRST = 1408 };
// The sheet entry of the type's standing frame, -1 when its row has none.
int32_t unitartslot(int32_t mnr);
// One more than the last entry the pictures take.
int32_t unitartend();
