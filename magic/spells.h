// Spells and spellbooks.
#pragma once
#include <cstdint>

int32_t spellname2nbr(const char *name);  // the last row of that name (A-Z folded), -1 none
int32_t name2spell(const char *name);     // as spellname2nbr; none is fatal
int32_t addtospellbook(int32_t spell, int32_t kingdom);  // the spell's place in the book
