// Enchantments that act on the whole battlefield at every turn of the third
// side: field-wide blasts, plagues, madness, phantasms and spawn.
#pragma once
#include <cstdint>

// Every enchantment on the battle province or global acts by its kind.
void fieldenchs();

// Test seam: when set, told of every blast of these enchantments before it
// goes off.
struct fieldblastseen {
  int32_t caster, x, y;
  int64_t dmg;
  int32_t area, effect;
  uint32_t flags;
  int32_t path;
};
extern void (*fieldblasthook)(const fieldblastseen &b);
