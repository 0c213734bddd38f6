// Stand-in until the Random Map Creator screen is written: it is left at once.
#include "mapgen/screens/randommapscreen.h"

#include "foundation/fatal.h"

void randommapscreen() { dbgprintf("randommapscreen: not built yet\n"); }
