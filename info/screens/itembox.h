// The magic item information box.
#pragma once
#include <cstdint>

// The box of item type item; nothing for 0 or below.
void mibox(int32_t item);
