// Stand-ins until these screens are written: each is left at once.
#include "magic/screens/spellinfo.h"

#include "foundation/fatal.h"

int32_t spellinfo(int32_t spell, int32_t ench) {
  (void)spell;
  (void)ench;
  dbgprintf("spellinfo: not built yet\n");
  return 0;
}

void showspell(int32_t spell) { spellinfo(spell, -1); }
