// What the magic items a commander carries, his state and his god add to
// his numbered abilities.
#pragma once
#include <array>
#include <cstdint>

// The commander's value of the ability: own, type, items, unit bonus, hero
// ability and magic, summed (sum set) or the best of them.
int32_t getitemfx(int32_t cnr, int32_t attr, int16_t sum);
// The slots of a commander's 16 that hold an item row (1..ITEMROWS-1), one
// bit each: most slots are empty, and the rules ask his items often.
uint32_t filleditems(const int16_t *items);
// The item slot 0..15 that gave the value of the last getitemfx, -9 none;
// read right after the call to use up that item.
extern int32_t lastfxslot;

// Bonus of a unit from its status bits, its nation's blessing, its god's
// paths and its commander's paths.
int32_t unitfxbonus(int32_t unr, int32_t attr);
// Whether unitfxbonus has a rule for the ability at all: most abilities
// asked have none, and then it is 0 without reading the unit.
enum { FXBONUSWORDS = 8 };
extern const std::array<uint64_t, FXBONUSWORDS> fxbonusset;
inline bool hasfxbonus(int32_t attr) {
  return attr > 0 && attr < 64 * FXBONUSWORDS && ((fxbonusset[attr >> 6] >> (attr & 63)) & 1);
}
// Whether a unit's value of the ability is made of slots alone (its own, its
// type's and its items'), with no rule of status, god, paths or heroes.
bool slotonlyfx(int32_t attr);
