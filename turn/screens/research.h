// Magic research and the global enchantments of the world.
#pragma once
#include <cstdint>

// The research screen.
void viewresearch(int32_t pl);
// The global enchantments.
void viewench(int32_t pl);
