// The debug console.
#pragma once
#include <cstdint>

void debugconsole(int32_t player);  // -1 none
