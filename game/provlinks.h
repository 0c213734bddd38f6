// Borders between provinces and connected regions of sea or land.
#pragma once
#include <cstdint>

enum { BORDER_PASS = 0x1, BORDER_RIVER = 0x2 };

// Border kind bits of the link from a to b as a signed 16-bit value, 0 when
// they are not neighbours.
int32_t getnborspec(int32_t a, int32_t b);
// Provinces in the connected region of the same kind (sea or land) as p; 0
// outside 1..landcount.
int32_t contsize(int32_t p);
