// Weapons and armour shown to the player: the damage icons and value, the
// flag texts that weapons and spells share, the table of the unit box and
// the weapon and armour boxes.
#pragma once
#include <cstdint>

// Adds the damage icons and the damage value to the current row, every item
// with the action.
void dmgtypehelp(int32_t action, int32_t dmgtype, int32_t damage, int32_t low, int32_t high);
// One text line per special property; casterflag 0 for weapons, set for spells.
void weaponflagtext(int32_t dmgtype, int32_t low, int32_t high, int32_t casterflag);
void weaponarmortable(int32_t mnr, int32_t unr);
void weaponbox(int32_t wpn);
void armorbox(int32_t arm);
