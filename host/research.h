// Research levels of the magic schools.
#pragma once
#include <cstdint>

enum { MAXRESEARCHLEVEL = 9 };

// Points from the level to the next at the research speed.
int32_t researchcost(int32_t level, int32_t speed);
