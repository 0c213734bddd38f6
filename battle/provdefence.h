// The province's own defence troops.
#pragma once
#include <cstdint>

void autodef(int32_t lnr, int32_t mode);  // raises the province defence for a battle
