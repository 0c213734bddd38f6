// The Thrones screen.
#pragma once
#include <cstdint>

// The thrones of the world.
void thronescreen(int32_t player);
