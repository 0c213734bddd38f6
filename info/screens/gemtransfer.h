// The "Transfer Magic Resources" box.
#pragma once
#include <cstdint>

// Gems between commander cnr1 and cnr2 (-1: the treasury).
void tgems(int32_t cnr1, int32_t cnr2);
