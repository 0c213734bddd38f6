// Monster sprite numbers that name a label of the unit sprite sheet.
#pragma once
#include <cstdint>

enum { UNITLABELS = 100, MAXSPRITE = 16384 };

extern int32_t unitlabels[UNITLABELS];  // sprite index of each label of the unit sheet

// Once per process: reads the unit sheet's labels, then turns every monster
// sprite number of 1000 or more (label * 1000 + offset) into the label's
// sprite plus the offset. A label above 99 or a sprite outside 0..16383 is fatal.
// Then every type with a picture in the unit art table takes the sheet
// entry of its picture.
void spritelabels();
