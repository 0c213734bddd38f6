// Stand-in until the magic screens are written: nothing is shown.
#include "magic/screens/spellinfo.h"

#include "foundation/fatal.h"

void spellinfo(int32_t spell, int32_t) { dbgprintf("spellinfo %d: not built yet\n", spell); }
void showspell(int32_t spell) { spellinfo(spell, -1); }
