// What the magic item box says about an item type: its slot type, spells,
// attributes, ability flags and the paths needed to forge it.
#pragma once
#include <cstdint>

#include "info/infolines.h"

enum { ITEMLINES = 80, SPELLACTION = 1000 };

const char *itemtypeword(int32_t type);  // "Single handed weapon" .. "Miscellaneous", "???"
// The lines of the item's panel, its type line first; short lists are
// filled with empty lines. The item must be 1..999.
void mitemlines(infolines &l, int32_t mi);
// The general description of the item: its index, 0 or below none.
int32_t mitemdescr(int32_t mi);
