// The magic resource transfer box between two commanders.
#pragma once
#include <cstdint>

void tgems(int32_t cnr1, int32_t cnr2);
