// Magic sites that searching mages, rituals and enchantments reveal, and the
// buildings some sites bring with them.
#pragma once
#include <cstdint>

enum {
  SITEFX_LAB = 15,      // the site brings a laboratory
  SITEFX_TEMPLE = 16,   // a temple
  SITEFX_FORT = 17,     // a fortress of the value's type where none stands
  SITEFX_FORTOPT = 266, // after a fortress it gave: a fort type open for building
};

// Marks the slot's site found and puts up the buildings it brings.
void sitefound(int32_t lnr, int32_t slot);
// Every kingdom allied to p has searched lnr's path at least to level; the
// sites of that path up to level not yet found are found. The number found,
// 0 for a negative p, lnr or path.
int32_t setsiteknown(int32_t p, int32_t lnr, int32_t path, int32_t level);
