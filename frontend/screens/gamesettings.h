// Game Settings and its Set Victory Condition.
#pragma once
#include <cstdint>

// Mode 2 a new game (with Cancel), mode 3 a network server (a map choice and
// the disciple toggle, no Cancel): 1 Ok, 0 Cancel.
int32_t selectgametype(int32_t mode);
// The victory kind, its value and the throne counts.
void setvictorycond();
