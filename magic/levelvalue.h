// Spell values that grow with the caster's level in the spell's first path.
#pragma once
#include <cstdint>

// A value of 1000 or more stands for (value mod 1000) + (value div 1000) x
// level; the same result as adding level - 1000 while the value is 1000 or
// more, found without looping. Below 1000 the value is plain.
int64_t levelvalue(int64_t value, int32_t level);
