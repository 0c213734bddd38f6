// Queries on magic paths.
#pragma once
#include <cstdint>

// 1 when both commanders are 0 or more and have the same level in every path 0..8.
int32_t samemagic(int32_t a, int32_t b);
