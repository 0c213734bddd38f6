// Enchantments that act on the whole battlefield at every turn of the third
// side: field-wide blasts, plagues, madness, phantasms and spawn.
#pragma once
#include <cstdint>

// Every enchantment on the battle province or global acts by its kind.
void fieldenchs();
