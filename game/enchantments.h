// Creating and finding enchantments.
#pragma once
#include <cstdint>

// A new enchantment of the kind on the province (-1 global) by the caster
// (-1 none) with the strength; its index, or -1 with a warning when the
// table is full. The caller sets the spell afterwards.
int32_t newench(int32_t kind, int32_t target, int32_t caster, int32_t strength);
// First enchantment in use of the kind (-1 any) on exactly that target (-1
// finds global ones only) of the owner (-1 any); -1 none.
int32_t findench(int32_t kind, int32_t target, int32_t owner);
