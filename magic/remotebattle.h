// A battle fought away from the map for a ritual: in the scratch province 0
// while the world sees it in the target province.
#pragma once
#include <cstdint>

#include "magic/rituals.h"

// Province 0 becomes a copy of the target, held by the victim's kingdom;
// the effect then creates its attackers there.
void ritbattleground(int32_t target, int32_t victim);
// The victim commander is brought to province 0 (mode 0 alone, 1 with his
// guards), the battle is fought (viewer set: the caster's kingdom sees it),
// then ritbattleend. The battle number.
int32_t ritremotebattle(ritcast &c, int32_t target, int32_t viccnr, int32_t mode, int32_t viewer,
                        int32_t vicreport);
// After the battle: a surviving victim goes back to the target in the same
// mode, province 0 is emptied, and both reports become reports of the battle.
void ritbattleend(ritcast &c, int32_t target, int32_t viccnr, int32_t mode, int32_t battle, int32_t vicreport);
