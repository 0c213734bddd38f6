// The in-game Settings menu.
#pragma once
#include <cstdint>

// The menu; the last five are handed to the orders file writer.
void settingsmenu(int32_t kingdom, const char *gname, int32_t turn, int32_t gamenbr, int32_t reserved, int32_t turnkey);
