// The battle driver's calls used by the unit rules.
#pragma once
#include <cstdint>

void clearbattlestatus(int32_t unr);  // clears the battle-only status bits
