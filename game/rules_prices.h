// What the turn screens charge: province defence in gold and empowerment in gems.
#pragma once
#include <cstdint>

// Gold price of defence point d in the province; cheaper where the owner's
// nation gets on with the native population. 0 for a negative province.
int32_t defencevalue(int32_t lnr, int32_t d);
// Gems of the path for raising the commander's level in it by one.
int32_t empowercost(int32_t cnr, int32_t path);
