// What a landed missile and a lasting sprite do to their square: the battle
// magic's square blasts.
#pragma once
#include <cstdint>

void landmissile(int32_t ms);                  // the blast of a missile that has just landed
void lastingblast(int32_t lnr, int32_t slot);  // the lasting blast of a battle sprite
