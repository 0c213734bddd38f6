// Stand-in until the Mods screen is written: it is left at once.
#include "mods/screens/modprefs.h"

#include "foundation/fatal.h"

void modprefs() { dbgprintf("modprefs: not built yet\n"); }
