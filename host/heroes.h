// Legendary heroes of a nation turning up at its capital, and plain units
// left alone in foreign land.
#pragma once
#include <cstdint>

// One of the nation's eight hero types drawn with equal chances (a draw of
// a type the nation lacks is drawn again), or -1.
int32_t randhero(int32_t kdm);
int32_t isusedhero(int32_t mnr);  // 1 when that hero type has appeared in this game
