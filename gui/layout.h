// Box layout: a box's items become GUI areas, flowed into rows from the top
// down, aligned and overlaid, with the box's frame and title, and a
// scrollbar for box 0 when its contents are taller than the maximum height.
#pragma once
#include <cstdint>

enum { SCROLLSLOTS = 3 };
constexpr float KNOBNEVER = -999;  // a box never laid out

int32_t showbox(float x, float y);  // -1 centres, -2 at the kept pointer; the box or -1
// A centred box whose top stays where its first showing put it (*top < 0:
// not shown yet), so that rows added or grown move nothing above them.
int32_t showboxsteady(float *top);
int32_t makebox(int32_t b, float x, float y);  // b -1 a new box
int32_t boxalign(int32_t first, int32_t item);  // IT_LEFT or IT_CENTRE
float boxheaderh();
int32_t boxscrollmax();
void savemousepos();
void resetboxscroll(int32_t n);
void setboxscroll(int32_t n);
void setscrollbox(int32_t n);  // negative clears the selection
// The knob follows box 0's scroll value.
void placeknob();
