// Battle orders a commander may not keep for himself.
#pragma once
#include <cstdint>

// Clears his own battle orders 4 and 6 (also while a squad of his has order
// 10) and his own targets 1 and 7.
void clearbadorders(int32_t cnr);
