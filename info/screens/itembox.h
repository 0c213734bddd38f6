// The magic item information box.
#pragma once
#include <cstdint>

void mibox(int32_t item);
