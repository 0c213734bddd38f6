// The information screens of spells and enchantments.
#pragma once
#include <cstdint>

void spellinfo(int32_t spell, int32_t ench);  // a spell's box; ench -1 none
void showspell(int32_t spell);                // spellinfo(spell, -1)
