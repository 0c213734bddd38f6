// What the magic items a commander carries, his state and his god add to
// his numbered abilities.
#pragma once
#include <cstdint>

// The commander's value of the ability: own, type, items, unit bonus, hero
// ability and magic, summed (sum set) or the best of them.
int32_t getitemfx(int32_t cnr, int32_t attr, int16_t sum);
// The item slot 0..15 that gave the value of the last getitemfx, -9 none;
// read right after the call to use up that item.
extern int32_t lastfxslot;

// Bonus of a unit from its status bits, its nation's blessing, its god's
// paths and its commander's paths.
int32_t unitfxbonus(int32_t unr, int32_t attr);
