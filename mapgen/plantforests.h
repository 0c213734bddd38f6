// The planting phase of a generated map: border mountains between land
// provinces with their passes, and the decorations of every province.
#pragma once
#include <cstdint>

extern int32_t treestyle;  // which forest picture set this map uses, 0 or 1
void plantforests(int32_t showprogress);
