// Hall-of-fame queries over the score list.
#pragma once
#include <cstdint>

int32_t isinhof(int32_t cnr);  // 1 when the commander is among the first hofsize entries
