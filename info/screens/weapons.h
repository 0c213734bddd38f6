// The weapon and armour displays of the unit box.
#pragma once
#include <cstdint>

void dmgtypehelp(int32_t action, int32_t dmgtype, int32_t damage, int32_t low, int32_t high);
void weaponflagtext(int32_t dmgtype, int32_t low, int32_t high, int32_t casterflag);
void weaponarmortable(int32_t mnr, int32_t unr);
void weaponbox(int32_t wpn);
void armorbox(int32_t arm);
