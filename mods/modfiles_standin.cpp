// Stand-in until the mod subsystem is written: no mod is listed as installed.
#include "mods/modfiles.h"

#include "foundation/fatal.h"

void findmods() { dbgprintf2("findmods: the mod subsystem is not built yet\n"); }
