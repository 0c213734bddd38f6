// The order menu's ritual path: the spell, its target and its gems chosen in
// the magic dialogs, then the ritual order given.
#pragma once
#include <cstdint>

// Chooses and orders a ritual; itemspell above 0 is the ritual an item grants.
void castritualmenu(int32_t cnr, int32_t monthly, int32_t itemspell);
// Puts the ritual path into the order menu's hooks.
void registermagicscreens();
