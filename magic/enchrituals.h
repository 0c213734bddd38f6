// Rituals that make or break enchantments: the global enchantment, the
// province enchantments of three durations and the dispel.
#pragma once
#include <cstdint>

#include "magic/rituals.h"

enum { MAXGLOBALENCH = 5, GLOBALSTRENGTH = 1000, PERMANENTSTRENGTH = 900, FX_ENCHPROVINCE = 704 };

void ritglobalench(ritcast &c);                // effect 81
void ritlandench(ritcast &c, int32_t effect);  // effects 82..87
void ritdispel(ritcast &c);                    // effect 30
