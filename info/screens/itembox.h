// The magic item information box.
#pragma once
#include <cstdint>

// mibox: "magic item box" of item type mi; nothing for 0 and below.
void mibox(int32_t item);
// The box's items for item type mi (1..999), before it is shown (tests measure it).
void miboxitems(int32_t mi);
// The owner-drawn picture of the box: the item value's sprite; nothing for a negative one.
void drawitempic(float x, float y, float w, float h, float item);
