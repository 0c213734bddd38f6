// The "Transfer Magic Resources" box.
#pragma once
#include <cstdint>

// tgems: "transfer gems" between commander cnr1 and cnr2 (negative: the box
// chooses) and, where the province has the player's laboratory, the treasury.
void tgems(int32_t cnr1, int32_t cnr2);
