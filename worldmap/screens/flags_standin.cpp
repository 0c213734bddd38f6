// Stand-in until the world map is written: there are no flag images yet.
#include "worldmap/screens/flags.h"

void makeflags() {}
