// The order menu of a commander.
#pragma once
#include <cstdint>

// Shows the menu for the commander and applies the chosen entry.
void changeorder(int32_t cnr);
