// The weapon and armour displays: the damage icons and flag texts, the
// weapons-and-armour table of the unit box and the weapon and armour boxes.
#pragma once
#include <cstdint>

// Adds the damage icons and the damage value to the current row; every item gets the action.
void dmgtypehelp(int32_t action, int32_t dmgtype, int32_t damage, int32_t low, int32_t high);
// One text line per special property; casterflag 0 for weapons, set for spells.
void weaponflagtext(int32_t dmgtype, int32_t low, int32_t high, int32_t casterflag);
// The unit's weapons and armour as a framed table of the box being built.
void weaponarmortable(int32_t mnr, int32_t unr);
// swb: "show weapon box", one weapon's panel; pos is its place in the chain of secondary effects.
void swb(int32_t wpn, int32_t pos, const char *name);
void weaponbox(int32_t wpn);  // "Weapon Stats"
void armorpanel(int32_t arm, const char *name);
void armorbox(int32_t arm);   // "Armor Stats"
