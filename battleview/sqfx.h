// What the battle rules show of a hit on a unit: floating numbers and texts
// and effects on its figure. None of them draws or changes a rule.
#pragma once
#include <cstdint>
#include "battleview/missiles.h"  // addsqfx, addunitsqfx, battlewait

void unitpos3d(int32_t unr, float *x, float *y);
void floatnbr(float x, float y, int32_t n);
void unitvisfx(int32_t unr, int32_t kind);
void unitfloattext(int32_t unr, float r, float g, float b, float size, float secs, const char *text);
