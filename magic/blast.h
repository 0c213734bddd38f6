// Area effects on the battlefield.
#pragma once
#include <cstdint>

// Strikes the squares of the area round (x, y) for the attacker (-1 none).
void blastsquare(int32_t att, int32_t x, int32_t y, int32_t atkval, int64_t dmg, int32_t area, int32_t effect,
                 uint32_t spec, uint32_t spechi, int32_t spr, int32_t sprlen, int32_t pen, int32_t path,
                 int32_t chained);
