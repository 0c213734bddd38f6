// What the battle rules show of a hit on a unit: floating numbers and texts
// and effects on its figure. None of them draws or changes a rule.
#pragma once
#include <cstdint>
#include "battleview/missiles.h"  // addsqfx, addunitsqfx, battlewait

void unitpos3d(int32_t unr, float *x, float *y);
void floatnbr(float x, float y, int32_t n);  // the number rising at a world point (y the depth); none for 0
void unitvisfx(int32_t unr, int32_t kind);
void unitfloattext(int32_t unr, float r, float g, float b, float alpha, float fade, const char *text);
// A screen-wide effect of a blast code below -1 (a shake, a fog turning
// white, black, red or blue), only while the battle is shown.
void sqblastfx(int32_t code);
