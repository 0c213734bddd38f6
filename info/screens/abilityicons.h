// The ability icon row of the unit box and the random magic box.
#pragma once
#include <cstdint>

// Lays the row out in the current box row: counted first, then placed with
// a spacing that fits.
void abilityrow(int32_t unr, int32_t mnr, int32_t randmagic);
// Adds the icons, or counts them while the row is measured.
void abilityicons(int32_t unr, int32_t mnr, int32_t randmagic);
// The icon adder: copies of the icon with the help text.
void textrows(int32_t icon, int32_t copies, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
// The "Random magic" box of the type; loops until Exit.
void randommagicbox(int32_t mnr);
