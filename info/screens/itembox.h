// The magic item information box.
#pragma once
#include <cstdint>

// mibox: "magic item box" of item type mi; nothing for 0 and below.
void mibox(int32_t item);
// The owner-drawn picture of the box: the item value's sprite; nothing for a negative one.
void drawitempic(float x, float y, float w, float h, float item);
