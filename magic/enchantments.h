// Counting and sustaining enchantments, and the spell that names a battle
// enchantment. Creating and finding them is in game/enchantments.h.
#pragma once
#include <cstdint>

#include "game/enchantments.h"

enum { ENCH_ARENA = 38 };  // the arena competition: no caster, province 0

// Enchantments in use of the kind (-1 any) on exactly that target (-1 global
// ones only) of the owner (-1 any).
int32_t nbrofench(int32_t kind, int32_t target, int32_t owner);
// As findench, but the owner may be the kingdom or one on its team.
int32_t findenchally(int32_t kind, int32_t target, int32_t kingdom);
// Global enchantments that a spell made.
int32_t nbrglobalench();
// Frees every enchantment whose caster is gone, dead, feeble-minded or no
// longer its owner's; the arena is kept.
void illcasters();
// The spell standing for a battle enchantment kind, 0 when none.
int32_t battleenchspell(int32_t kind);
