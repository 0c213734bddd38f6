// The world event in force this month.
#pragma once
#include <cstdint>

// The value of the effect code of the world event in force, else def.
int32_t ggea(int32_t code, int32_t def);
