// Spells that independents' mages of a monster type bring into a battle.
#pragma once
#include <cstdint>

enum { INDEPSPELLROWS = 60, INDEPTYPES = 8, INDEPSPELLS = 20, INDEP_END = -1, INDEP_ANYMAGE = -2 };

struct indepspellrow {
  int16_t first;              // monster type; -2 any other mage type, -1 the END row
  int16_t also[INDEPTYPES];   // more types with the same list, 0 ends
  const char *spells[INDEPSPELLS];  // spell names, null ends
};
extern indepspellrow indepspells[INDEPSPELLROWS];
