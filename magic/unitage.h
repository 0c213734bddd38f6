// Ageing of a unit by magic.
#pragma once
#include <cstdint>

void ageunit(int32_t unr, int32_t years, int32_t mode);
