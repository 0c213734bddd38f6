// The province of the battle being fought, which rules below the battle
// engine (afflictions) ask about.
#pragma once
#include <cstdint>

extern int32_t batland;  // province of the battle, -1 outside battles
