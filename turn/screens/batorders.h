// The Set battle orders screen of a commander or a squad, and the order keys.
#pragma once
#include <cstdint>

enum { BATORDERACTION = 300 };  // + the v of setbattleorder

// Binds the battle order keys to BATORDERACTION + v.
void batordershortcuts();
// The screen; sq -1 is the commander himself.
void setbatorders(int32_t cnr, int32_t sq);
