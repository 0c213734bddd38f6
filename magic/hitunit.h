// One hit on one unit: resistances, effect and damage.
#pragma once
#include <cstdint>

// The hit of att (-1 none) on vic; the damage dealt.
int32_t hitunit(int32_t att, int32_t vic, int64_t dmg, int32_t effect, uint32_t spec, uint32_t spechi,
                int32_t pen, int32_t path, int32_t hitloc);
