// The magic resource transfer box between two commanders (-1: the treasury).
#pragma once
#include <cstdint>

void tgems(int32_t cnr1, int32_t cnr2);
